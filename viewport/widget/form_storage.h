#pragma once
// Taking a dialog's placement from its window and giving it back (the record
// itself is viewport/form_storage.h).

#include "viewport/form_storage.h"

class QWidget;

// Every named child widget that is not an edit field, combo box or label and does
// not fill its parent gets a control record; every viewport window a viewport
// record (and a control record unless it fills its parent).
void StoreForm(TVeskFormStorage& Storage, const QWidget& Form);
// Controls and viewports without a record keep their state.
void RestoreForm(const TVeskFormStorage& Storage, QWidget& Form);
