// The initialisation record and the options-handler chain: each case is a
// sequence of calls on a freshly loaded plug-in and what the host then sees.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "probe.h"

namespace {

using frametest::AccountedTest;
using frametest::ProbePlugin;

// Objects that the cases name; Proxy is the plug-in's own handler, One the
// number 1 in place of a fallback handler.
enum class Ref { None, Sink, OtherSink, H, H2, h, h2, One, Proxy, Extension };

// Handler names in call order across all handlers. It is cleared in SetUp, for each case and
// before each Ask, so it holds only the calls of one request.
std::vector<std::string> g_asked;

// One call as a ScriptedHandler saw it, used to check that the three pointers were passed on
// unchanged.
struct Request {
  int number;
  void* first;
  void* second;
  void* third;
};

// A host handler with a fixed table of answers (-1 for the rest unless stated).
class ScriptedHandler final : public VantorOptionsHandler {
 public:
  // A request missing from answers gets otherwise. For example, H gives 5 for request 1 and -1 for
  // request 2.
  ScriptedHandler(std::string name, std::map<int, int> answers, int otherwise)
      : name_(std::move(name)), answers_(std::move(answers)), otherwise_(otherwise) {}

  int HandleOption(int request, void* first, void* second, void* third) override {
    g_asked.push_back(name_);
    seen.push_back({request, first, second, third});
    auto it = answers_.find(request);
    return it == answers_.end() ? otherwise_ : it->second;
  }

  std::vector<Request> seen;

 private:
  std::string name_;
  std::map<int, int> answers_;
  int otherwise_;
};

// Keeps the printed lines, so a test can tell which sink received them.
class NullSink final : public MessageSink {
 public:
  int PrintLine(const char* line) override {
    lines.emplace_back(line);
    return 0;
  }
  int EndMessage(int) override { return 0; }
  std::vector<std::string> lines;
};

// Written into every record passed in. A stored padding of kPadding means it was copied from such
// a record, while 0 means registration built the record itself.
constexpr int kPadding = 0x5a5a5a5a;

// Each kind uses only some fields: Init uses version, sink, handler and extension; Register uses
// handler as the fallback; Ask uses request, result as the answer and asked.
struct Op {
  enum Kind { Init, InitNull, Register, Ask } kind;
  int version = 0;
  Ref sink = Ref::None;
  Ref handler = Ref::None;  // the record's handler, or the fallback to register
  Ref extension = Ref::None;
  int result = 0;           // expected result of Init, InitNull, Register; answer of Ask
  int request = 0;
  std::vector<std::string> asked;
};

Op init(int version, Ref sink, Ref handler, Ref extension, int result) {
  return {Op::Init, version, sink, handler, extension, result, 0, {}};
}
Op initNull() { return {Op::InitNull, 0, Ref::None, Ref::None, Ref::None, 0, 0, {}}; }
Op reg(Ref fallback, int result) { return {Op::Register, 0, Ref::None, fallback, Ref::None, result, 0, {}}; }
Op ask(int request, int answer, std::vector<std::string> asked) {
  return {Op::Ask, 0, Ref::None, Ref::None, Ref::None, answer, request, std::move(asked)};
}

// The stored record expected after a case's calls. A handler of Proxy is checked by where it lies,
// not by address.
struct RecordView {
  int version;
  int padding;
  Ref sink;
  Ref handler;
  Ref extension;
};
const RecordView kEmpty{0, 0, Ref::None, Ref::None, Ref::None};

struct Case {
  const char* name;
  std::vector<Op> ops;
  RecordView record;
};

// For example, in "registration after a record with handler H", request 2 gets -1 from H, so h is
// asked and gives 22. Request 4 gets 0 from H, which is returned without asking h. Registration
// before any record creates a version-1 record with padding 0.
const std::vector<Case> kCases = {
    {"a null record is refused", {initNull()}, kEmpty},
    {"version 0 is refused", {init(0, Ref::Sink, Ref::H, Ref::Extension, 0)}, kEmpty},
    {"version 4 is refused", {init(4, Ref::Sink, Ref::H, Ref::Extension, 0)}, kEmpty},
    {"refused records leave the stored one",
     {init(2, Ref::Sink, Ref::H, Ref::Extension, 1), init(0, Ref::OtherSink, Ref::H2, Ref::None, 0),
      init(4, Ref::OtherSink, Ref::H2, Ref::None, 0), initNull(), ask(1, 5, {"H"})},
     {2, kPadding, Ref::Sink, Ref::H, Ref::Extension}},
    {"a version-1 record is stored whole", {init(1, Ref::Sink, Ref::H, Ref::Extension, 1)},
     {1, kPadding, Ref::Sink, Ref::H, Ref::Extension}},
    {"a later record replaces the earlier",
     {init(3, Ref::Sink, Ref::H, Ref::Extension, 1), init(2, Ref::OtherSink, Ref::H2, Ref::None, 1)},
     {2, kPadding, Ref::OtherSink, Ref::H2, Ref::None}},
    {"registration before any record",
     {reg(Ref::h, 1), ask(2, 22, {"h"}), ask(3, -1, {"h"})},
     {1, 0, Ref::None, Ref::Proxy, Ref::None}},
    {"registration after a record without handler keeps its version",
     {init(3, Ref::Sink, Ref::None, Ref::Extension, 1), reg(Ref::h, 1), ask(2, 22, {"h"})},
     {3, kPadding, Ref::Sink, Ref::Proxy, Ref::Extension}},
    {"registration after a record with handler H",
     {init(2, Ref::Sink, Ref::H, Ref::None, 1), reg(Ref::h, 0), ask(1, 5, {"H"}), ask(2, 22, {"H", "h"}),
      ask(3, -1, {"H", "h"}),
      // Any answer of H but -1 is its own, 0 and other negative ones included;
      // behind it the fallback's answer is returned whatever it is.
      ask(4, 0, {"H"}), ask(5, -2, {"H"}), ask(6, 0, {"H", "h"}), ask(7, -5, {"H", "h"})},
     {2, kPadding, Ref::Sink, Ref::Proxy, Ref::None}},
    {"no handlers at all", {reg(Ref::None, 1), ask(1, -1, {}), ask(2, -1, {})},
     {1, 0, Ref::None, Ref::Proxy, Ref::None}},
    {"H without a fallback", {init(1, Ref::None, Ref::H, Ref::None, 1), reg(Ref::None, 0), ask(1, 5, {"H"}),
                              ask(2, -1, {"H"})},
     {1, kPadding, Ref::None, Ref::Proxy, Ref::None}},
    {"the number 1 as fallback is stored and never called", {reg(Ref::One, 1), ask(1, -1, {}), ask(2, -1, {})},
     {1, 0, Ref::None, Ref::Proxy, Ref::None}},
    {"the number 1 behind H", {init(1, Ref::None, Ref::H, Ref::None, 1), reg(Ref::One, 0), ask(1, 5, {"H"}),
                               ask(2, -1, {"H"})},
     {1, kPadding, Ref::None, Ref::Proxy, Ref::None}},
    {"a second registration takes the new fallback and keeps H",
     {init(1, Ref::Sink, Ref::H, Ref::None, 1), reg(Ref::h, 0), reg(Ref::h2, 0), ask(1, 5, {"H"}),
      ask(2, 42, {"H", "h2"})},
     {1, kPadding, Ref::Sink, Ref::Proxy, Ref::None}},
    {"a second registration without a previous handler never asks the proxy",
     {reg(Ref::h, 1), reg(Ref::h2, 0), ask(2, 42, {"h2"})},
     {1, 0, Ref::None, Ref::Proxy, Ref::None}},
    {"an accepted record after registration replaces the proxy",
     {reg(Ref::h, 1), init(2, Ref::Sink, Ref::H2, Ref::None, 1), ask(1, 6, {"H2"}), reg(Ref::h2, 0),
      ask(1, 6, {"H2"}), ask(2, 42, {"H2", "h2"})},
     {2, kPadding, Ref::Sink, Ref::Proxy, Ref::None}},
};

// The handlers and sinks are members, so seen and lines build up across all cases of CallSequences
// and are renewed only per test.
class InitialisationTest : public AccountedTest {
 protected:
  void SetUp() override {
    AccountedTest::SetUp();
    g_asked.clear();
  }

  NullSink sink;
  NullSink otherSink;
  ScriptedHandler H{"H", {{1, 5}, {4, 0}, {5, -2}}, -1};
  ScriptedHandler H2{"H2", {{1, 6}}, -1};
  // Any request missing from its table gets 20, which sets its answers apart from H's -1.
  ScriptedHandler h{"h", {{1, 21}, {2, 22}, {3, -1}, {6, 0}, {7, -5}}, 20};
  ScriptedHandler h2{"h2", {}, 42};
  int extension = 0;

  // Casts to the base class before void*, so the value compared is the pointer the plug-in stores.
  // One is the address 1 and is never dereferenced.
  void* resolve(Ref ref) {
    switch (ref) {
      case Ref::Sink: return static_cast<MessageSink*>(&sink);
      case Ref::OtherSink: return static_cast<MessageSink*>(&otherSink);
      case Ref::H: return static_cast<VantorOptionsHandler*>(&H);
      case Ref::H2: return static_cast<VantorOptionsHandler*>(&H2);
      case Ref::h: return static_cast<VantorOptionsHandler*>(&h);
      case Ref::h2: return static_cast<VantorOptionsHandler*>(&h2);
      case Ref::One: return reinterpret_cast<void*>(1);
      case Ref::Extension: return &extension;
      default: return nullptr;
    }
  }
};

// True when `object` lies in the loaded plug-in itself.
bool insidePlugin(const void* object, const ProbePlugin& plugin) {
  // Looks up both the object and the plug-in's TarviInitialize, and compares the base addresses of
  // their loaded images. If either lookup fails, the answer is false.
  Dl_info objectInfo{};
  Dl_info pluginInfo{};
  if (!dladdr(object, &objectInfo) || !dladdr(reinterpret_cast<void*>(plugin.tarviInitialize), &pluginInfo))
    return false;
  return objectInfo.dli_fbase == pluginInfo.dli_fbase;
}

TEST_F(InitialisationTest, CallSequences) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_asked.clear();
    // Loaded fresh for each case, so no record or registration carries over from the previous
    // case.
    auto plugin = ProbePlugin::loadFresh();
    // Taken before any call and compared after each one, since the record must stay at one
    // address.
    DLLInitializationData* const stored = plugin->getInitializationData();
    ASSERT_NE(stored, nullptr);

    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::Init: {
          // Zero-initialised first, so any field not set below is null or zero.
          DLLInitializationData record{};
          record.version = op.version;
          record.padding = kPadding;
          record.messageSink = static_cast<MessageSink*>(resolve(op.sink));
          record.optionsHandler = static_cast<VantorOptionsHandler*>(resolve(op.handler));
          record.extension = resolve(op.extension);
          EXPECT_EQ(plugin->tarviInitialize(&record), op.result) << "TarviInitialize version " << op.version;
          break;
        }
        case Op::InitNull:
          EXPECT_EQ(plugin->tarviInitialize(nullptr), 0);
          break;
        case Op::Register:
          EXPECT_EQ(plugin->registerDummyOptionsHandler(static_cast<VantorOptionsHandler*>(resolve(op.handler))),
                    op.result);
          break;
        case Op::Ask: {
          // Whatever handler the record now holds is called directly, whether the plug-in's proxy
          // or a host handler.
          VantorOptionsHandler* current = plugin->getInitializationData()->optionsHandler;
          ASSERT_NE(current, nullptr);
          g_asked.clear();
          int a = 0, b = 0, d = 0;
          EXPECT_EQ(current->HandleOption(op.request, &a, &b, &d), op.result) << "request " << op.request;
          EXPECT_EQ(g_asked, op.asked) << "request " << op.request;
          // Every handler asked saw the request unchanged.
          for (ScriptedHandler* handler : {&H, &H2, &h, &h2}) {
            if (handler->seen.empty()) continue;
            const Request& last = handler->seen.back();
            if (last.number != op.request) continue;
            EXPECT_EQ(last.first, &a);
            EXPECT_EQ(last.second, &b);
            EXPECT_EQ(last.third, &d);
          }
          break;
        }
      }
      EXPECT_EQ(plugin->getInitializationData(), stored) << "the record stays at one address";
    }

    EXPECT_EQ(stored->version, c.record.version);
    EXPECT_EQ(stored->padding, c.record.padding);
    EXPECT_EQ(static_cast<void*>(stored->messageSink), resolve(c.record.sink));
    EXPECT_EQ(stored->extension, resolve(c.record.extension));
    // The proxy's address is not known to the test, so it is checked by lying inside the plug-in.
    if (c.record.handler == Ref::Proxy) {
      ASSERT_NE(stored->optionsHandler, nullptr);
      EXPECT_TRUE(insidePlugin(stored->optionsHandler, *plugin)) << "the options handler is the plug-in's proxy";
    } else {
      EXPECT_EQ(static_cast<void*>(stored->optionsHandler), resolve(c.record.handler));
    }
  }
}

// After acceptance, the host overwrites the stored sink and handler. SuPrint and later
// registration must still use what the accepted record held.
TEST_F(InitialisationTest, WritesIntoTheStoredRecordChangeOnlyWhatItShows) {
  auto plugin = ProbePlugin::loadFresh();
  DLLInitializationData record{};
  record.version = 1;
  record.messageSink = &sink;
  record.optionsHandler = &H;
  ASSERT_EQ(plugin->tarviInitialize(&record), 1);

  DLLInitializationData* stored = plugin->getInitializationData();
  stored->messageSink = &otherSink;
  stored->optionsHandler = &H2;
  EXPECT_EQ(plugin->getInitializationData()->optionsHandler, &H2);

  // SuPrint still writes to the sink of the accepted record...
  plugin->suPrint(0, "to the first sink");
  EXPECT_EQ(sink.lines, std::vector<std::string>{"to the first sink"});
  EXPECT_TRUE(otherSink.lines.empty());

  // ...and the proxy stands in front of the handler of the accepted record.
  EXPECT_EQ(plugin->registerDummyOptionsHandler(&h), 0);
  int a = 0;
  // Request 1 is answered 5 by H, the handler of the accepted record, so h behind it is not asked
  // and H2 not at all.
  EXPECT_EQ(stored->optionsHandler->HandleOption(1, &a, &a, &a), 5);
  EXPECT_EQ(g_asked, std::vector<std::string>{"H"});
}

}  // namespace
