// Field-list copies reach every listed field, nested records and lists included.
#include "engine/serial/ReflectCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Copies a Tank whose listed fields are an int, a list of Gun records and a nested Gun, then
// checks the copy. The notListed field sits outside the reflected list, so its value in the target
// shows what the copy leaves alone.
struct Gun {
    std::string name;
    float calibre = 0;
    HALVORN_REFLECT(Gun, name, calibre)
};
struct Tank {
    int rank = 0;
    std::vector<Gun> guns;
    Gun main;
    int notListed = 7;
    HALVORN_REFLECT(Tank, rank, guns, main)
};
}  // namespace

TEST(ReflectCopy, CopiesEveryListedFieldAndLeavesTheRest) {
    Tank a;
    a.rank = 3;
    a.guns = {{"coax", 7.62f}, {"hull", 7.92f}};
    a.main = {"main", 76.2f};
    // Differs from the default 7, so a copy that wrongly took this field would show up as 1 in b.
    a.notListed = 1;
    Tank b;
    Engine::CopyReflectedFields(a, b);
    EXPECT_EQ(b.rank, 3);
    ASSERT_EQ(b.guns.size(), 2u);
    EXPECT_EQ(b.guns[1].name, "hull");
    EXPECT_FLOAT_EQ(b.main.calibre, 76.2f);
    EXPECT_EQ(b.notListed, 7);
}
