#pragma once
// TVeskCraftBase: the common base of the items the model keeps in its lists
// (critical points now; markers, flow lines, wind silhouettes, tanks and weight
// groups join later). Every item knows its model, may live in an owner list (which
// owns it) and in a selection list (which does not, and is kept in creation order
// so membership is a binary search).

#include <cstdint>

#include "foundation/faster_list.h"
#include "foundation/serial_object.h"
#include "foundation/vector_math.h"
#include "platform/canvas.h"

class TVeskCraft;
class TVeskFileBuffer;
class TVeskViewport;

class TVeskCraftBase : public TSerialObject {
public:
  // The constructor cannot reach the derived Clear; use Make, which calls it.
  explicit TVeskCraftBase(TVeskCraft* Owner) : FOwner(Owner) {}
  ~TVeskCraftBase() override = default;
  TVeskCraftBase(const TVeskCraftBase&) = delete;
  TVeskCraftBase& operator=(const TVeskCraftBase&) = delete;

  // A new item of class T for Owner, cleared to its defaults (not yet in any list).
  template <class T>
  static T* Make(TVeskCraft* Owner) {
    T* Item = new T(Owner);
    Item->Clear();
    return Item;
  }

  TVeskCraft* GetOwner() const { return FOwner; }

  virtual TColor GetColor() const;
  virtual TFasterList<TVeskCraftBase>* GetSelectionList() const { return nullptr; }
  virtual TFasterList<TVeskCraftBase>* GetOwnerList() const { return nullptr; }
  virtual void SetColor(TColor) {}
  virtual void Assign(const TVeskCraftBase&) {}
  virtual void Clear() {}
  // Takes the item out of its selection and owner lists and hands it to the model,
  // which destroys it (see TVeskCraft::RetireItem).
  virtual void Delete();
  virtual void Draw(TVeskViewport&) {}
  virtual int32_t DistanceToCursor(int32_t, int32_t, TVeskViewport&) const { return 1000000; }
  virtual void Extents(T3DCoordinate&, T3DCoordinate&) const {}
  virtual void LoadBinary(TVeskFileBuffer&) {}
  virtual void SaveBinary(TVeskFileBuffer&) const {}
  // Moves the item to Index of its owner list (appended when Index is past the end).
  void SetIndex(int32_t Index);
  virtual void Rotate(float, float, float, float, float, float) {}
  virtual void Scale(const T3DCoordinate&) {}
  virtual void Move(const T3DCoordinate&) {}

  bool GetSelected() const;
  // Reports to the model's selection callback even when the state stays the same,
  // so the main window refreshes after every click.
  void SetSelected(bool Value);

private:
  TVeskCraft* const FOwner;
};
