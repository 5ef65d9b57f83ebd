// The field list of a networked behaviour: initial state in full, then the changed fields behind their mask.
#include "engine/net/SyncFields.h"

#include <gtest/gtest.h>

namespace Engine::Net {
namespace {

// Checks that one field table writes and reads back the same bytes, in full and as a masked
// update, and that a malformed update fails the reader. The table is filled in declaration order,
// so pos has bit 0x1, hp 0x2, name 0x4 and on 0x8, and the expected masks and bytes rest on that
// order.
struct Fields {
    Vector3 pos{0.0f};
    int hp = 100;
    std::string name;
    bool on = false;
    SyncFields table;
    Fields() {
        table.Add(pos);
        table.Add(hp);
        table.Add(name);
        table.Add(on);
    }
};

TEST(SyncFields, InitialStateInFullThenOnlyTheChangedFields) {
    Fields a;
    a.hp = 80;
    a.name = "x";
    NetWriter full;
    EXPECT_TRUE(a.table.Write(full, true, 0));
    EXPECT_EQ(full.bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0, 1, 1, 0, 'x', 0}));

    NetWriter delta;
    EXPECT_TRUE(a.table.Write(delta, false, 0x2));
    EXPECT_EQ(delta.bytes(), (std::vector<std::uint8_t>{0x02, 0xA0})) << "mask, then hit points 80 zig-zagged";
    NetWriter none;
    EXPECT_FALSE(a.table.Write(none, false, 0));

    Fields b;
    NetReader r(full.bytes());
    EXPECT_EQ(b.table.Read(r, true), 0xFu);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(b.hp, 80);
    EXPECT_EQ(b.name, "x");
    b.hp = 1;
    NetReader d(delta.bytes());
    EXPECT_EQ(b.table.Read(d, false), 0x2u);
    EXPECT_EQ(b.hp, 80);
}

TEST(SyncFields, AMaskBeyondTheFieldsOrACutFieldFailsTheReader) {
    Fields f;
    // In turn: bit 0x10 in a list of four fields, hp with no bytes after its mask, a name that
    // announces five characters and brings none, and no mask at all.
    for (const std::vector<std::uint8_t>& bytes : std::vector<std::vector<std::uint8_t>>{{0x10}, {0x02}, {0x04, 1, 5, 0}, {}}) {
        NetReader r(bytes);
        EXPECT_EQ(f.table.Read(r, false), 0u);
        EXPECT_FALSE(r.ok());
    }
}

}  // namespace
}  // namespace Engine::Net
