// Field lists for serialisable records and components: one macro in the class body names every field once, in
// declaration order, and that one list drives JSON, content loading and mod parameter overrides.
#pragma once

#include <type_traits>

// Usage, inside the class body (in a public section):
//
//   struct GraphicSetting {
//       int quality = 2;
//       bool vsync = true;
//       HALVORN_REFLECT(GraphicSetting, quality, vsync)
//   };
//   struct TankSetting : GraphicSetting {
//       float extra = 1;
//       HALVORN_REFLECT_DERIVED(TankSetting, GraphicSetting, extra)   // the base's fields come first
//   };
//
// Both generate `template <class V> void Reflect(V&& v)` and a const twin that call `v("quality", quality)` for
// each field in order. The key is the member's own spelling, leading underscores and all. Where a stored key
// cannot be a C++ identifier, name it explicitly inside the list: HALVORN_FIELD_AS("class", klass).
// A visitor decides what to do with each field type; the JSON visitor, for one, skips std::function callbacks.
// Up to 96 fields per macro. The class must not be local to a function (member templates are not allowed there).

#define HALVORN_REFLECT(Type, ...)                                                                      \
    template <class HalvornVisitor_>                                                                    \
    void Reflect(HalvornVisitor_&& halvornVisit_) {                                                     \
        static_assert(HALVORN_DETAIL_IS_SELF(Type), "HALVORN_REFLECT names a type other than its class"); \
        HALVORN_DETAIL_FOR_EACH(HALVORN_DETAIL_FIELD, __VA_ARGS__)                                      \
        (void)halvornVisit_;                                                                            \
    }                                                                                                   \
    template <class HalvornVisitor_>                                                                    \
    void Reflect(HalvornVisitor_&& halvornVisit_) const {                                               \
        static_assert(HALVORN_DETAIL_IS_SELF(Type), "HALVORN_REFLECT names a type other than its class"); \
        HALVORN_DETAIL_FOR_EACH(HALVORN_DETAIL_FIELD, __VA_ARGS__)                                      \
        (void)halvornVisit_;                                                                            \
    }

// Calls the base's Reflect with the same visitor, then visits this class's own fields. The Base::
// qualifier is needed because a plain Reflect call would find this class's version and recurse.
// Inside the base's body *this has the base type, so its own type check still holds, and in the
// const twin the const overload is chosen. The list may be empty, leaving just the base's fields.
// A derived class without this macro simply inherits the base's Reflect, and its added fields are
// not visited.
#define HALVORN_REFLECT_DERIVED(Type, Base, ...)                                                        \
    template <class HalvornVisitor_>                                                                    \
    void Reflect(HalvornVisitor_&& halvornVisit_) {                                                     \
        static_assert(HALVORN_DETAIL_IS_SELF(Type), "HALVORN_REFLECT_DERIVED names a type other than its class"); \
        this->Base::Reflect(halvornVisit_);                                                             \
        HALVORN_DETAIL_FOR_EACH(HALVORN_DETAIL_FIELD, __VA_ARGS__)                                      \
    }                                                                                                   \
    template <class HalvornVisitor_>                                                                    \
    void Reflect(HalvornVisitor_&& halvornVisit_) const {                                               \
        static_assert(HALVORN_DETAIL_IS_SELF(Type), "HALVORN_REFLECT_DERIVED names a type other than its class"); \
        this->Base::Reflect(halvornVisit_);                                                             \
        HALVORN_DETAIL_FOR_EACH(HALVORN_DETAIL_FIELD, __VA_ARGS__)                                      \
    }

// A field stored under a key that differs from the member's name; only valid inside a HALVORN_REFLECT list.
#define HALVORN_FIELD_AS(key, member) (key, member)

namespace Engine {

// A visitor that accepts every field; used to ask whether a type has a field list.
struct AnyFieldVisitor {
    // Taking F& lets it bind to a field of any type without copying it, const fields included. The
    // Reflected concept only asks whether the call to Reflect is well formed; no field is visited.
    template <class F>
    void operator()(const char*, F&) const {}
};

// True for types that declare their fields with HALVORN_REFLECT or HALVORN_REFLECT_DERIVED.
template <class T>
concept Reflected = requires(T& t) { t.Reflect(AnyFieldVisitor{}); };

}  // namespace Engine

// ---- Implementation details below --------------------------------------------------------------------------

#define HALVORN_DETAIL_IS_SELF(Type) (std::is_same_v<Type, std::remove_cvref_t<decltype(*this)>>)

// Each list entry is either a plain member name or the parenthesised pair made by HALVORN_FIELD_AS.
#define HALVORN_DETAIL_FIELD(f) HALVORN_DETAIL_JOIN(HALVORN_DETAIL_FIELD_, HALVORN_DETAIL_IS_PAREN(f))(f)
// Turns the member's spelling into the key, so quality gives halvornVisit_("quality", quality);
// with its own semicolon, as the list is expanded with nothing between entries. The name has
// passed through other macros by now, so a member that shares its name with a defined macro is
// replaced before it becomes a key.
#define HALVORN_DETAIL_FIELD_0(member) halvornVisit_(#member, member);
// Placing the parenthesised pair right after a macro name makes it that macro's argument list on
// the next scan: ("class", klass) becomes HALVORN_DETAIL_FIELD_KEYED ("class", klass).
#define HALVORN_DETAIL_FIELD_1(pair) HALVORN_DETAIL_FIELD_KEYED pair
// The key is passed on as written and not turned into a string, so it must already be a string
// literal.
#define HALVORN_DETAIL_FIELD_KEYED(key, member) halvornVisit_(key, member);

// The extra step lets the arguments expand before they are pasted, since operands of ## are not
// expanded. Pasting directly would join HALVORN_DETAIL_FE_ to the word HALVORN_DETAIL_COUNT
// instead of to its result, such as 3.
#define HALVORN_DETAIL_CAT(a, b) HALVORN_DETAIL_CAT_(a, b)
#define HALVORN_DETAIL_CAT_(a, b) a##b
// Does the same as HALVORN_DETAIL_CAT under another name. A macro is not expanded again inside its
// own expansion, and the fields may be processed while the CAT call that chose the FE_ macro still
// counts as open.
#define HALVORN_DETAIL_JOIN(a, b) HALVORN_DETAIL_JOIN_(a, b)
#define HALVORN_DETAIL_JOIN_(a, b) a##b
#define HALVORN_DETAIL_SECOND(a, b, ...) b
// Gives the probe's result a chance to expand first, so a comma it produces separates arguments.
// Without this step the second argument would be the 0 in both cases.
#define HALVORN_DETAIL_SECOND_(...) HALVORN_DETAIL_SECOND(__VA_ARGS__)
// Yields 1 for a parenthesised entry and 0 for a plain name. For ("class", klass) the probe is
// called and leaves ~, 1, 0, ~ whose second item is 1. For quality the probe has no parentheses
// after it and stays plain text, leaving the 0 second.
#define HALVORN_DETAIL_IS_PAREN(x) HALVORN_DETAIL_SECOND_(HALVORN_DETAIL_PAREN_PROBE x, 0, ~)
// Variadic because the pair has a comma inside. The ~ is only a filler that pushes the 1 into
// second place.
#define HALVORN_DETAIL_PAREN_PROBE(...) ~, 1

// Counts the entries, pastes the count onto HALVORN_DETAIL_FE_ and calls the macro of that name.
// __VA_OPT__ makes an empty list expand to nothing; without it an empty list would count as 1 and
// produce a visit with no member.
#define HALVORN_DETAIL_FOR_EACH(m, ...) \
    __VA_OPT__(HALVORN_DETAIL_CAT(HALVORN_DETAIL_FE_, HALVORN_DETAIL_COUNT(__VA_ARGS__))(m, __VA_ARGS__))
// Ends the chain. It takes exactly one entry, so a count that did not match the list would fail to
// compile.
#define HALVORN_DETAIL_FE_1(m, a) m(a)
// Handles the first entry and hands the rest to the macro one lower, because a macro cannot call
// itself. Three entries expand as m(a) m(b) m(c), which keeps the declaration order that the
// stored text follows.
#define HALVORN_DETAIL_FE_2(m, a, ...) m(a) HALVORN_DETAIL_FE_1(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_3(m, a, ...) m(a) HALVORN_DETAIL_FE_2(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_4(m, a, ...) m(a) HALVORN_DETAIL_FE_3(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_5(m, a, ...) m(a) HALVORN_DETAIL_FE_4(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_6(m, a, ...) m(a) HALVORN_DETAIL_FE_5(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_7(m, a, ...) m(a) HALVORN_DETAIL_FE_6(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_8(m, a, ...) m(a) HALVORN_DETAIL_FE_7(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_9(m, a, ...) m(a) HALVORN_DETAIL_FE_8(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_10(m, a, ...) m(a) HALVORN_DETAIL_FE_9(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_11(m, a, ...) m(a) HALVORN_DETAIL_FE_10(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_12(m, a, ...) m(a) HALVORN_DETAIL_FE_11(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_13(m, a, ...) m(a) HALVORN_DETAIL_FE_12(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_14(m, a, ...) m(a) HALVORN_DETAIL_FE_13(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_15(m, a, ...) m(a) HALVORN_DETAIL_FE_14(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_16(m, a, ...) m(a) HALVORN_DETAIL_FE_15(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_17(m, a, ...) m(a) HALVORN_DETAIL_FE_16(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_18(m, a, ...) m(a) HALVORN_DETAIL_FE_17(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_19(m, a, ...) m(a) HALVORN_DETAIL_FE_18(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_20(m, a, ...) m(a) HALVORN_DETAIL_FE_19(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_21(m, a, ...) m(a) HALVORN_DETAIL_FE_20(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_22(m, a, ...) m(a) HALVORN_DETAIL_FE_21(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_23(m, a, ...) m(a) HALVORN_DETAIL_FE_22(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_24(m, a, ...) m(a) HALVORN_DETAIL_FE_23(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_25(m, a, ...) m(a) HALVORN_DETAIL_FE_24(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_26(m, a, ...) m(a) HALVORN_DETAIL_FE_25(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_27(m, a, ...) m(a) HALVORN_DETAIL_FE_26(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_28(m, a, ...) m(a) HALVORN_DETAIL_FE_27(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_29(m, a, ...) m(a) HALVORN_DETAIL_FE_28(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_30(m, a, ...) m(a) HALVORN_DETAIL_FE_29(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_31(m, a, ...) m(a) HALVORN_DETAIL_FE_30(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_32(m, a, ...) m(a) HALVORN_DETAIL_FE_31(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_33(m, a, ...) m(a) HALVORN_DETAIL_FE_32(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_34(m, a, ...) m(a) HALVORN_DETAIL_FE_33(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_35(m, a, ...) m(a) HALVORN_DETAIL_FE_34(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_36(m, a, ...) m(a) HALVORN_DETAIL_FE_35(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_37(m, a, ...) m(a) HALVORN_DETAIL_FE_36(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_38(m, a, ...) m(a) HALVORN_DETAIL_FE_37(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_39(m, a, ...) m(a) HALVORN_DETAIL_FE_38(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_40(m, a, ...) m(a) HALVORN_DETAIL_FE_39(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_41(m, a, ...) m(a) HALVORN_DETAIL_FE_40(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_42(m, a, ...) m(a) HALVORN_DETAIL_FE_41(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_43(m, a, ...) m(a) HALVORN_DETAIL_FE_42(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_44(m, a, ...) m(a) HALVORN_DETAIL_FE_43(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_45(m, a, ...) m(a) HALVORN_DETAIL_FE_44(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_46(m, a, ...) m(a) HALVORN_DETAIL_FE_45(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_47(m, a, ...) m(a) HALVORN_DETAIL_FE_46(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_48(m, a, ...) m(a) HALVORN_DETAIL_FE_47(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_49(m, a, ...) m(a) HALVORN_DETAIL_FE_48(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_50(m, a, ...) m(a) HALVORN_DETAIL_FE_49(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_51(m, a, ...) m(a) HALVORN_DETAIL_FE_50(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_52(m, a, ...) m(a) HALVORN_DETAIL_FE_51(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_53(m, a, ...) m(a) HALVORN_DETAIL_FE_52(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_54(m, a, ...) m(a) HALVORN_DETAIL_FE_53(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_55(m, a, ...) m(a) HALVORN_DETAIL_FE_54(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_56(m, a, ...) m(a) HALVORN_DETAIL_FE_55(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_57(m, a, ...) m(a) HALVORN_DETAIL_FE_56(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_58(m, a, ...) m(a) HALVORN_DETAIL_FE_57(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_59(m, a, ...) m(a) HALVORN_DETAIL_FE_58(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_60(m, a, ...) m(a) HALVORN_DETAIL_FE_59(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_61(m, a, ...) m(a) HALVORN_DETAIL_FE_60(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_62(m, a, ...) m(a) HALVORN_DETAIL_FE_61(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_63(m, a, ...) m(a) HALVORN_DETAIL_FE_62(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_64(m, a, ...) m(a) HALVORN_DETAIL_FE_63(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_65(m, a, ...) m(a) HALVORN_DETAIL_FE_64(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_66(m, a, ...) m(a) HALVORN_DETAIL_FE_65(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_67(m, a, ...) m(a) HALVORN_DETAIL_FE_66(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_68(m, a, ...) m(a) HALVORN_DETAIL_FE_67(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_69(m, a, ...) m(a) HALVORN_DETAIL_FE_68(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_70(m, a, ...) m(a) HALVORN_DETAIL_FE_69(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_71(m, a, ...) m(a) HALVORN_DETAIL_FE_70(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_72(m, a, ...) m(a) HALVORN_DETAIL_FE_71(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_73(m, a, ...) m(a) HALVORN_DETAIL_FE_72(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_74(m, a, ...) m(a) HALVORN_DETAIL_FE_73(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_75(m, a, ...) m(a) HALVORN_DETAIL_FE_74(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_76(m, a, ...) m(a) HALVORN_DETAIL_FE_75(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_77(m, a, ...) m(a) HALVORN_DETAIL_FE_76(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_78(m, a, ...) m(a) HALVORN_DETAIL_FE_77(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_79(m, a, ...) m(a) HALVORN_DETAIL_FE_78(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_80(m, a, ...) m(a) HALVORN_DETAIL_FE_79(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_81(m, a, ...) m(a) HALVORN_DETAIL_FE_80(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_82(m, a, ...) m(a) HALVORN_DETAIL_FE_81(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_83(m, a, ...) m(a) HALVORN_DETAIL_FE_82(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_84(m, a, ...) m(a) HALVORN_DETAIL_FE_83(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_85(m, a, ...) m(a) HALVORN_DETAIL_FE_84(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_86(m, a, ...) m(a) HALVORN_DETAIL_FE_85(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_87(m, a, ...) m(a) HALVORN_DETAIL_FE_86(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_88(m, a, ...) m(a) HALVORN_DETAIL_FE_87(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_89(m, a, ...) m(a) HALVORN_DETAIL_FE_88(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_90(m, a, ...) m(a) HALVORN_DETAIL_FE_89(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_91(m, a, ...) m(a) HALVORN_DETAIL_FE_90(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_92(m, a, ...) m(a) HALVORN_DETAIL_FE_91(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_93(m, a, ...) m(a) HALVORN_DETAIL_FE_92(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_94(m, a, ...) m(a) HALVORN_DETAIL_FE_93(m, __VA_ARGS__)
#define HALVORN_DETAIL_FE_95(m, a, ...) m(a) HALVORN_DETAIL_FE_94(m, __VA_ARGS__)
// The longest list supported. Raising the limit takes more steps here, higher numbers at the front
// of HALVORN_DETAIL_COUNT and as many more placeholders in HALVORN_DETAIL_COUNT_; the three must
// agree.
#define HALVORN_DETAIL_FE_96(m, a, ...) m(a) HALVORN_DETAIL_FE_95(m, __VA_ARGS__)
// Puts the entries in front of the numbers 96 down to 1, so each entry pushes the numbers one
// place to the right and the 97th place holds the count. With three entries, 96 lands in place 4
// and 3 lands in place 97. A HALVORN_FIELD_AS pair counts as one entry, since its parentheses
// shield the comma.
#define HALVORN_DETAIL_COUNT(...) HALVORN_DETAIL_COUNT_(__VA_ARGS__, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, \
    86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, \
    60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, \
    34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, \
    7, 6, 5, 4, 3, 2, 1)
// Skips 96 arguments and returns the next. With 97 entries that would be the last entry itself and
// not a number, so the pasted HALVORN_DETAIL_FE_ name would not exist and the build would stop.
#define HALVORN_DETAIL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
    _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, \
    _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, \
    _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, \
    _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96, n, ...) n
