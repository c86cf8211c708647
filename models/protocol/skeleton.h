// What every model class is made of besides its own data: the host
// operations it overrides, registration from its member list, the members,
// and the trailer fields that the equation walks keep. A model class writes
//
//   class QX_MY final : public QX_GENERICMODEL {
//    public:
//     QX_MY();
//     ~QX_MY();
//     PROTOCOL_MODEL_CLASS_BODY(MY_MEMBERS)
//   };
//
// The destructor is not virtual: the host releases the object through its
// deleting destructor, the first of the ten operations that a model replaces.
//
// and in its source PROTOCOL_MODEL_DEFINITIONS(QX_MY, "Model MY\tV11", style),
// its constructor and destructor, ExecuteAssignments over its defaults table,
// ScriptText, its equation operations (protocol/families.h) and
// PROTOCOL_MODEL_EXPORTS (protocol/model.h).
#pragma once

#include "frame/frame.h"
#include "protocol/contract.h"
#include "protocol/members.h"
#include "protocol/model.h"

#define PROTOCOL_MODEL_CLASS_BODY(LIST)                                       \
 public:                                                                      \
  static const char kTypeText[];                                              \
  void* DeletingDestructor(unsigned int flags) override;                      \
  void SetDims() override;                                                    \
  const char* QX_DefaultDESCRIPTION() const override;                         \
  bool ContainerDerivesFrom(const char* name) override;                       \
  std::int32_t ExecuteAssignments(int a, int b) override;                     \
  int SetUpEquations() override;                                              \
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override; \
  int Residuals(double* buffer, int group, int position) override;            \
  int Jacobian(double* buffer, int group, int position) override;             \
  const char16_t* ScriptText(const char16_t* name, int n) override;           \
  void Construct();                                                           \
  PROTOCOL_VISIT_MEMBERS(LIST)                                                \
  PROTOCOL_DECLARE_MEMBERS(LIST)                                              \
  PROTOCOL_EQUATION_FIELDS                                                    \
  QX_Container* parentOverride = nullptr;

// The operations that every model defines alike: the type text and its test,
// the deleting destructor, registration and dimensioning (`style`: the host's
// SetDim or the same steps taken by the model).
#define PROTOCOL_MODEL_DEFINITIONS(Model, typeText, style)                                          \
  const char Model::kTypeText[] = typeText;                                                          \
  void* Model::DeletingDestructor(unsigned int flags) { return ::frame::destroy(this, flags); }      \
  void Model::Construct() { ::protocol::construct(*this, parentOverride); }                          \
  void Model::SetDims() { ::protocol::setDims(*this, style); }                                       \
  const char* Model::QX_DefaultDESCRIPTION() const { return kTypeText; }                             \
  bool Model::ContainerDerivesFrom(const char* name) {                                               \
    return ::protocol::containerDerivesFrom(*this, kTypeText, name);                                 \
  }
