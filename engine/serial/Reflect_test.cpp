// The field lists: order, names, explicit keys, base-class fields and the field-count limit.
#include "engine/serial/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Exercises the reflection macros on small records: a plain one, a derived one with a renamed key,
// an empty one and a 70-field one. Each test passes a visitor to Reflect, which calls it with the
// name and a reference for each listed field. NameCollector records what it sees, while IntSetter
// writes through the reference.
struct Base {
    int quality = 2;
    bool _vsync = true;
    HALVORN_REFLECT(Base, quality, _vsync)
};

struct Derived : Base {
    float extra = 1.5f;
    int klass = 4;
    // The key shown to visitors is "class", a C++ keyword that cannot name a member, so the member
    // is klass and the key is given separately.
    HALVORN_REFLECT_DERIVED(Derived, Base, extra, HALVORN_FIELD_AS("class", klass))
};

struct Empty {
    HALVORN_REFLECT(Empty)
};

struct Wide {
    int f0 = 0, f1 = 1, f2 = 2, f3 = 3, f4 = 4, f5 = 5, f6 = 6, f7 = 7, f8 = 8, f9 = 9, f10 = 10, f11 = 11,
        f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20, f21 = 21,
        f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30, f31 = 31,
        f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37, f38 = 38, f39 = 39, f40 = 40, f41 = 41,
        f42 = 42, f43 = 43, f44 = 44, f45 = 45, f46 = 46, f47 = 47, f48 = 48, f49 = 49, f50 = 50, f51 = 51,
        f52 = 52, f53 = 53, f54 = 54, f55 = 55, f56 = 56, f57 = 57, f58 = 58, f59 = 59, f60 = 60, f61 = 61,
        f62 = 62, f63 = 63, f64 = 64, f65 = 65, f66 = 66, f67 = 67, f68 = 68, f69 = 69;
    HALVORN_REFLECT(Wide,
                    f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
                    f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39,
                    f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58,
                    f59, f60, f61, f62, f63, f64, f65, f66, f67, f68, f69)
};

// Collects the names it is shown, and the address of each field so tests can see it got the member itself.
struct NameCollector {
    std::vector<std::string> names;
    // Equal addresses prove that the visitor got the member itself; a temporary copy would have
    // the right name and value but another address.
    std::vector<const void*> addresses;
    template <class F>
    void operator()(const char* name, const F& field) {
        names.push_back(name);
        addresses.push_back(&field);
    }
};

struct IntSetter {
    template <class F>
    void operator()(const char*, F& field) const {
        // The exact type match skips bool and float fields, which would otherwise accept 7 through
        // conversion.
        if constexpr (std::is_same_v<F, int>) field = 7;
    }
};

}  // namespace

// The const form must satisfy the concept too, since copying reads its source through a const
// reference.
static_assert(Reflected<Base> && Reflected<const Derived> && Reflected<Empty>);
static_assert(!Reflected<int> && !Reflected<std::string>);

TEST(Reflect, VisitsBaseFieldsFirstThenOwnInDeclarationOrder) {
    Derived d;
    NameCollector c;
    d.Reflect(c);
    EXPECT_EQ(c.names, (std::vector<std::string>{"quality", "_vsync", "extra", "class"}));
    EXPECT_EQ(c.addresses, (std::vector<const void*>{&d.quality, &d._vsync, &d.extra, &d.klass}));

    // A const object must offer the same list in the same order, because code that pairs two walks
    // by position depends on it.
    const Derived& cd = d;
    NameCollector fromConst;
    cd.Reflect(fromConst);
    EXPECT_EQ(fromConst.names, c.names);
}

TEST(Reflect, VisitorCanWriteThroughTheFields) {
    Derived d;
    d.Reflect(IntSetter{});
    EXPECT_EQ(d.quality, 7);
    EXPECT_EQ(d.klass, 7);
    // The float keeps its initial 1.5, while quality goes from 2 to 7 and klass from 4 to 7.
    EXPECT_EQ(d.extra, 1.5f);
}

TEST(Reflect, EmptyAndWideListsWork) {
    NameCollector none;
    Empty{}.Reflect(none);
    EXPECT_TRUE(none.names.empty());

    Wide w;
    NameCollector all;
    w.Reflect(all);
    ASSERT_EQ(all.names.size(), 70u);
    EXPECT_EQ(all.names.front(), "f0");
    // Numbering starts at f0, so index and name agree; a field dropped or repeated before the
    // middle would shift this one.
    EXPECT_EQ(all.names[35], "f35");
    EXPECT_EQ(all.names.back(), "f69");
    EXPECT_EQ(all.addresses.back(), &w.f69);
}
