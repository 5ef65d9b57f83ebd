// The mod hub on the start screen as a player uses it with the pointer: the row's switch shows whether the
// folder is on, and the package description's texts each keep to their own box inside the panel and the screen.
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/modhub/ModHubUIManager.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// An upright rectangle in world coordinates, with (x0, y0) as the smaller corner. Both tests
// forgive one unit of rounding, each in the direction that lets neighbouring boxes pass.
struct Box {
    float x0, y0, x1, y1;
    bool Contains(const Box& o) const { return o.x0 >= x0 - 1 && o.y0 >= y0 - 1 && o.x1 <= x1 + 1 && o.y1 <= y1 + 1; }
    // Boxes must intrude by more than one unit on both axes to count. Against a box ending at 100,
    // one that starts at 99.5 only touches, while one that starts at 98 overlaps if their heights
    // also meet.
    bool Overlaps(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
};

Box BoxOf(Engine::Entity* e) {
    auto c = Engine::RectTransform::Of(e)->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

Engine::Vector2 Centre(Engine::Entity* e) {
    Box b = BoxOf(e);
    return Engine::Vector2((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
}

// The press and the release come without a frame between them, and the test reads the switch
// straight afterwards, so the toggle has to react within these calls.
void ClickAt(Engine::Vector2 at) {
    Engine::EventSystem::Current().PointerDown(0, at);
    Engine::EventSystem::Current().PointerUp(0, at);
}

// The sample mod folder is copied into the install before the scene opens, which gives the hub
// exactly one row to show.
struct ModHubScreenTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        fs::copy(fs::path(std::getenv("HALVORN_GAME_DIR")) / "mods", install / "mods", fs::copy_options::recursive);
    }
    ModHubUIManager* hub() const { return Engine::Entity::FindObjectOfType<ModHubUIManager>(true); }
};

}  // namespace

TEST_F(ModHubScreenTest, TheSwitchShowsOnAndOffAndTheDescriptionFitsItsPanel) {
    OpenFirstScene();
    ASSERT_TRUE(ReachStartButtons(15.0f));
    ModHubUIManager* h = hub();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->rows.size(), 1u);
    Engine::Entity* row = h->rows[0].get();
    // The panel is not held by the hub's gui directly. It is reached as the parent of the list, so
    // moving the list within the hierarchy would change what is measured here.
    Engine::Entity* panel = h->gui.ModList->entity()->transform().parent()->entity();
    const Box screen{0, 0, static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    // This stops the test on failure because the later boxes are measured against the panel: lying
    // inside it means lying on the screen only if the panel itself does.
    ASSERT_TRUE(screen.Contains(BoxOf(panel)));
    EXPECT_TRUE(BoxOf(panel).Contains(BoxOf(row))) << "the row lies in the panel";

    // The switch, clicked on the folder's name, and what it shows.
    auto* toggle = row->Find("Toggle")->GetComponent<Engine::Toggle>();
    ASSERT_TRUE(toggle->graphic) << "the switch has a mark that shows it is on";
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->isActiveAndEnabled());
    ClickAt(Centre(toggle->entity()));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->isActiveAndEnabled()) << "off looks different from on";
    // The second click returns the switch to on, so the description below is opened for a folder
    // that is enabled.
    ClickAt(Centre(toggle->entity()));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->graphic->isActiveAndEnabled());
    // The row's parts sit side by side.
    EXPECT_FALSE(BoxOf(row->Find("Toggle/Label")).Overlaps(BoxOf(row->Find("Date"))));
    EXPECT_FALSE(BoxOf(row->Find("Date")).Overlaps(BoxOf(row->Find("View"))));

    ClickAt(Centre(row->Find("View")));
    // The description may take some frames to appear, so the test polls for it. A further frame
    // runs before any box is measured.
    ASSERT_TRUE(RunUntil([&] { return h->gui.modDetail->activeSelf(); }, 3.0f));
    Engine::Runtime::Frame(1.0f / 60.0f);
    const Box detail = BoxOf(h->gui.modDetail.get());
    EXPECT_TRUE(BoxOf(panel).Contains(detail));
    EXPECT_FALSE(detail.Overlaps(BoxOf(row))) << "the description leaves the list free";
    std::vector<Engine::Text*> texts = {h->gui.modName.get(), h->gui.author.get(), h->gui.supportURL.get(),
                                        h->gui.description.get(), h->gui.meta.get()};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Engine::Text* t = texts[i];
        // An empty text would pass the fit check below without proving anything: its width of 0
        // gives 0 lines, which fit any box.
        ASSERT_FALSE(t->text.empty()) << t->entity()->name;
        const Box b = BoxOf(t->entity());
        EXPECT_TRUE(detail.Contains(b)) << t->entity()->name;
        // Wrapped at its width, the text needs this many lines; they must fit its height (in its own units).
        const Engine::Rect r = Engine::RectTransform::Of(t->entity())->rect();
        // A text 450 units wide in a box of 200 gives 2.25, rounded up to 3 lines. At 20 units a
        // line the box must then be 60 high, less the half unit of slack.
        const float lines = std::ceil(t->preferredWidth() / r.width);
        EXPECT_LE(lines * t->preferredHeight(), r.height + 0.5f) << t->entity()->name << ": " << t->text;
        // Starting at i + 1 compares each pair once and never a text with itself, so the five
        // texts give ten comparisons.
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(b.Overlaps(BoxOf(texts[j]->entity())))
                << t->entity()->name << " and " << texts[j]->entity()->name << " overprint";
    }
}
