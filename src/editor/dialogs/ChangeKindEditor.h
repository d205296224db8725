#pragma once

namespace editor {

// What the pricing-mode change dialog asks of the editor window it works on: deriving the norm-mode
// unit work from the bill-mode one, with the norms' fees classed by norm or by bill item. The
// window implements it.
class ChangeKindEditor {
public:
    virtual void CreatQDToDE() = 0;
    virtual void CreatQDToDEAsQDKind() = 0;

protected:
    ~ChangeKindEditor() = default;
};

}  // namespace editor
