// The keyboard's keys, with the name each has in control paths ("<Keyboard>/leftShift"), the name shown to the
// player and the name the key-and-axis mapper uses ("LeftShift").
#pragma once

// KEY(enumerator, control name, display name, mapper name)
#define HALVORN_KEY_LIST(KEY)                                  \
    KEY(A, "a", "A", "A")                                      \
    KEY(B, "b", "B", "B")                                      \
    KEY(C, "c", "C", "C")                                      \
    KEY(D, "d", "D", "D")                                      \
    KEY(E, "e", "E", "E")                                      \
    KEY(F, "f", "F", "F")                                      \
    KEY(G, "g", "G", "G")                                      \
    KEY(H, "h", "H", "H")                                      \
    KEY(I, "i", "I", "I")                                      \
    KEY(J, "j", "J", "J")                                      \
    KEY(K, "k", "K", "K")                                      \
    KEY(L, "l", "L", "L")                                      \
    KEY(M, "m", "M", "M")                                      \
    KEY(N, "n", "N", "N")                                      \
    KEY(O, "o", "O", "O")                                      \
    KEY(P, "p", "P", "P")                                      \
    KEY(Q, "q", "Q", "Q")                                      \
    KEY(R, "r", "R", "R")                                      \
    KEY(S, "s", "S", "S")                                      \
    KEY(T, "t", "T", "T")                                      \
    KEY(U, "u", "U", "U")                                      \
    KEY(V, "v", "V", "V")                                      \
    KEY(W, "w", "W", "W")                                      \
    KEY(X, "x", "X", "X")                                      \
    KEY(Y, "y", "Y", "Y")                                      \
    KEY(Z, "z", "Z", "Z")                                      \
    KEY(Digit1, "1", "1", "Alpha1")                            \
    KEY(Digit2, "2", "2", "Alpha2")                            \
    KEY(Digit3, "3", "3", "Alpha3")                            \
    KEY(Digit4, "4", "4", "Alpha4")                            \
    KEY(Digit5, "5", "5", "Alpha5")                            \
    KEY(Digit6, "6", "6", "Alpha6")                            \
    KEY(Digit7, "7", "7", "Alpha7")                            \
    KEY(Digit8, "8", "8", "Alpha8")                            \
    KEY(Digit9, "9", "9", "Alpha9")                            \
    KEY(Digit0, "0", "0", "Alpha0")                            \
    KEY(Space, "space", "Space", "Space")                      \
    KEY(Enter, "enter", "Enter", "Return")                     \
    KEY(Escape, "escape", "Escape", "Escape")                  \
    KEY(Tab, "tab", "Tab", "Tab")                              \
    KEY(Backspace, "backspace", "Backspace", "Backspace")      \
    KEY(CapsLock, "capsLock", "Caps Lock", "CapsLock")         \
    KEY(LeftShift, "leftShift", "Left Shift", "LeftShift")     \
    KEY(RightShift, "rightShift", "Right Shift", "RightShift") \
    KEY(LeftCtrl, "leftCtrl", "Left Ctrl", "LeftControl")      \
    KEY(RightCtrl, "rightCtrl", "Right Ctrl", "RightControl")  \
    KEY(LeftAlt, "leftAlt", "Left Alt", "LeftAlt")             \
    KEY(RightAlt, "rightAlt", "Right Alt", "RightAlt")         \
    KEY(LeftMeta, "leftMeta", "Left System", "LeftWindows")    \
    KEY(RightMeta, "rightMeta", "Right System", "RightWindows") \
    KEY(ContextMenu, "contextMenu", "Menu", "Menu")            \
    KEY(UpArrow, "upArrow", "Up Arrow", "UpArrow")             \
    KEY(DownArrow, "downArrow", "Down Arrow", "DownArrow")     \
    KEY(LeftArrow, "leftArrow", "Left Arrow", "LeftArrow")     \
    KEY(RightArrow, "rightArrow", "Right Arrow", "RightArrow") \
    KEY(Insert, "insert", "Insert", "Insert")                  \
    KEY(Delete, "delete", "Delete", "Delete")                  \
    KEY(Home, "home", "Home", "Home")                          \
    KEY(End, "end", "End", "End")                              \
    KEY(PageUp, "pageUp", "Page Up", "PageUp")                 \
    KEY(PageDown, "pageDown", "Page Down", "PageDown")         \
    KEY(Minus, "minus", "Minus", "Minus")                      \
    KEY(Equals, "equals", "Equals", "Equals")                  \
    KEY(LeftBracket, "leftBracket", "[", "LeftBracket")        \
    KEY(RightBracket, "rightBracket", "]", "RightBracket")     \
    KEY(Backslash, "backslash", "\\", "Backslash")             \
    KEY(Semicolon, "semicolon", ";", "Semicolon")              \
    KEY(Quote, "quote", "'", "Quote")                          \
    KEY(Comma, "comma", ",", "Comma")                          \
    KEY(Period, "period", ".", "Period")                       \
    KEY(Slash, "slash", "/", "Slash")                          \
    KEY(Backquote, "backquote", "`", "BackQuote")              \
    KEY(F1, "f1", "F1", "F1")                                  \
    KEY(F2, "f2", "F2", "F2")                                  \
    KEY(F3, "f3", "F3", "F3")                                  \
    KEY(F4, "f4", "F4", "F4")                                  \
    KEY(F5, "f5", "F5", "F5")                                  \
    KEY(F6, "f6", "F6", "F6")                                  \
    KEY(F7, "f7", "F7", "F7")                                  \
    KEY(F8, "f8", "F8", "F8")                                  \
    KEY(F9, "f9", "F9", "F9")                                  \
    KEY(F10, "f10", "F10", "F10")                              \
    KEY(F11, "f11", "F11", "F11")                              \
    KEY(F12, "f12", "F12", "F12")                              \
    KEY(Numpad0, "numpad0", "Num 0", "Keypad0")                \
    KEY(Numpad1, "numpad1", "Num 1", "Keypad1")                \
    KEY(Numpad2, "numpad2", "Num 2", "Keypad2")                \
    KEY(Numpad3, "numpad3", "Num 3", "Keypad3")                \
    KEY(Numpad4, "numpad4", "Num 4", "Keypad4")                \
    KEY(Numpad5, "numpad5", "Num 5", "Keypad5")                \
    KEY(Numpad6, "numpad6", "Num 6", "Keypad6")                \
    KEY(Numpad7, "numpad7", "Num 7", "Keypad7")                \
    KEY(Numpad8, "numpad8", "Num 8", "Keypad8")                \
    KEY(Numpad9, "numpad9", "Num 9", "Keypad9")                \
    KEY(NumpadEnter, "numpadEnter", "Num Enter", "KeypadEnter") \
    KEY(NumpadPlus, "numpadPlus", "Num +", "KeypadPlus")       \
    KEY(NumpadMinus, "numpadMinus", "Num -", "KeypadMinus")    \
    KEY(NumpadMultiply, "numpadMultiply", "Num *", "KeypadMultiply") \
    KEY(NumpadDivide, "numpadDivide", "Num /", "KeypadDivide") \
    KEY(NumpadPeriod, "numpadPeriod", "Num .", "KeypadPeriod") \
    KEY(NumLock, "numLock", "Num Lock", "Numlock")             \
    KEY(PrintScreen, "printScreen", "Print Screen", "Print")   \
    KEY(ScrollLock, "scrollLock", "Scroll Lock", "ScrollLock") \
    KEY(Pause, "pause", "Pause", "Pause")

namespace Engine {

// Expands the key list into consecutive integers starting at 0, which serve as array indexes
// wherever keys are stored or named. Keyboard.cpp expands the same list into its table of names,
// so row and enumerator agree without being kept in step by hand. For example A is 0, Z is 25,
// Digit1 is 26, Digit0 is 35 and Space is 36. Digit0 comes after Digit9, so a digit's key cannot
// be found by adding the digit to Digit0. The value of a key is its place in the list and nothing
// else; it is neither a character code nor a scan code.
enum class Key : int {
// Takes the first field of a row and drops the three names, so KEY(Space, "space", "Space",
// "Space") becomes just "Space," in the enum. The trailing comma is part of the macro because the
// rows have no separators of their own, and it also lets Count follow the last key directly. The
// macro is undefined right after use so that it does not leak into the files that include this
// header.
#define HALVORN_KEY_ENUM(e, control, display, mapper) e,
    // The order of the rows decides the values. A row added in the middle moves up every key after
    // it, so numbers saved or sent elsewhere would then mean other keys; a row added after Pause
    // leaves the existing values alone. Each row but the last needs its closing backslash, or the
    // list ends early. Enumerators must be unique for this to compile, but nothing checks the
    // names: with two equal mapper names, the later row would win in the mapper's lookup.
    HALVORN_KEY_LIST(HALVORN_KEY_ENUM)
#undef HALVORN_KEY_ENUM
    Count
};

// Count is the value after the last key, hence the number of keys: Pause is 103, so this is 104.
// It sizes the keyboard's button states, bounds the lookup of names and ends the loop that
// collects mapper names, so these follow the list by themselves. That holds only while Count stays
// last and no enumerator is given a value of its own. Count is not a key and has no row in the
// table of names.
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Control name ("leftShift"), display name ("Left Shift") and mapper name ("LeftShift") of a key.
const char* KeyControlName(Key k);
// Meant for text on screen, so punctuation keys give the symbol itself, such as "[" for
// LeftBracket, and keypad keys start with "Num" to tell them from the main block. As with the
// other two lookups, a value outside the list gives an empty string rather than null, and the
// returned text is a literal that the caller must not free.
const char* KeyDisplayName(Key k);
// These are the names KeyAxisMapper::SetKey accepts, compared exactly and with case. Several
// differ from the enumerator: Enter is "Return", Digit1 is "Alpha1", LeftCtrl is "LeftControl" and
// Numpad0 is "Keypad0". Changing one makes SetKey refuse the old spelling.
const char* KeyMapperName(Key k);

}  // namespace Engine
