#pragma once

#include <span>

// Which control of which form shows which interface text. A control is named by its objectName;
// an empty control name stands for the form's own caption.
namespace brindor {

enum class TextKind { Caption, Hint };

struct TextBinding {
    const char* form;
    const char* control;
    int text;  // the Russian entry of the pair
    TextKind kind;
};

std::span<const TextBinding> textBindings();

}  // namespace brindor
