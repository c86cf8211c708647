// Quorra, the system model library: the generic model class that every model
// derives from, and the two-index array base.
#pragma once

#include "zelvox/zelvox.h"

//
// The generic model keeps the model type's slots; of its own it has only the
// component list (slot 40), which a plug-in model does not have: null.
class QUORRA_API QX_GENERICMODEL : public QX_ModelTypeEx2 {
 public:
  void Construct();
  QX_COMPONENTLISTNAME* ComponentList() override { return nullptr; }
  void SetDims() override;
  bool ContainerDerivesFrom(const char* name) override;
  int JacPattern(long long*& p, long long*& q, QX_EquationType** t) override;
  int Jacobian(double* buffer, int group, int position) override;
  int Residuals(double* buffer, int group, int position) override;
  std::int32_t ExecuteAssignments(int a, int b) override;
  int SetUpEquations() override;

  QX_Container* Parent() const { return parent_; }

 protected:
  QX_GENERICMODEL(bool flag, QX_Container* parent);
  ~QX_GENERICMODEL();

 private:
  QX_Container* parent_;
};

// A two-index array: rows from its first set, columns from its second. The
// elements exist once both sets have a range; SetDim may come before or after
// the ranges, and a range that changes later keeps the elements that stay.
//
// Its table goes on after the chain's MaxGroupNo with the element factory
// CreateElement, then NewElements (nothing here calls it: it does nothing).
class QUORRA_API QX_BASE_II : public QX_Matrix {
 public:
  void SetDim(QX_Set& rows, QX_Set& columns);
  // The element (i, j), or null when either index lies outside its set's range.
  QX_Type* Find(int i, int j) const;
  // Host side, not recorded: the same element, as the host looks it up.
  QX_Type* ElementAt(int i, int j) const {
    const long long r = static_cast<long long>(i) - rowFirst_;
    const long long c = static_cast<long long>(j) - columnFirst_;
    if (r < 0 || r >= rows_ || c < 0 || c >= columns_) return nullptr;
    return elements_[r * columns_ + c];
  }
  virtual QX_Type* CreateElement() = 0;
  virtual void NewElements() {}
  std::int32_t OnDependencyChange(QX_VarParamProp* changed) override;
  int FirstRow() const { return rowFirst_; }
  int RowCount() const { return rows_; }
  int FirstColumn() const { return columnFirst_; }
  int ColumnCount() const { return columns_; }

 protected:
  QX_BASE_II();
  ~QX_BASE_II();

 private:
  void Rebuild();
  QX_Type** elements_ = nullptr;
  int rowFirst_ = 1;
  int rows_ = 0;
  int columnFirst_ = 1;
  int columns_ = 0;
};
