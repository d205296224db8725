#pragma once
#include "editor/dialogs/frmEdit_Find.h"

// 查找 of the library windows: the find-next dialog over a library grid (the norm library's norm
// list, the norm browser's list), by code, name or price, in a direction and with a match mode.
// The caller sets GetMsg (the grid's view) and the columns first, then the captions, and shows
// it modally. Without captions its options read "定额子项号", "定额名称" and "定额基价".
class frmManagerDE_Find : public frmEdit_Find {
    Q_OBJECT
public:
    explicit frmManagerDE_Find(QWidget* parent = nullptr);
};
