// Dressing a vehicle: the camouflage picked by the map's season, the plain paint restored, and decals placed
// from the centre of gravity onto the armour boxes behind them (or onto the frame when none is near).
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/EngineTypes.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/scene/SceneRequestServices.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Halvorn::Core;
using Engine::Vector3;
using Season = MapData::Season;

namespace {

// Paint gives this shader to each material it makes, and the tests take it as the sign that a part
// was left alone.
constexpr const char* kPlain = "Custom/DesktopShader";
constexpr const char* kCamo = "Custom/DesktopCamoShader";

// Only the red value differs between the patterns made here. It comes back as the red component of
// _CamoRedTint on the drawn material, which tells a test which pattern was put on.
std::shared_ptr<CamouflageData> Camo(const std::string& name, Season season, float red) {
    auto c = std::make_shared<CamouflageData>();
    c->name = name;
    c->season = season;
    c->r = Engine::Color(red, 0.0f, 0.0f, 1.0f);
    return c;
}

// Makes a new material on each call, so hull, turret and wheel share none and a change to one
// cannot show up on another.
std::shared_ptr<Engine::Material> Paint(const std::string& name) {
    auto m = std::make_shared<Engine::Material>();
    m->name = name;
    m->shader = kPlain;
    return m;
}

// Adds a child with a renderer of exactly one material, which is why looking at the front material
// alone is enough in the checks.
Engine::MeshRenderer* Part(const std::string& name, Engine::Entity* parent, std::shared_ptr<Engine::Material> m) {
    auto* r = Engine::Entity::Create(name, &parent->transform())->AddComponent<Engine::MeshRenderer>();
    r->SetSharedMaterials({std::move(m)});
    return r;
}

// The services are held as plain pointers to components of scene entities, so they are good only
// from SetUp until the reset in TearDown.
struct VehicleLookTest : ::testing::Test {
    AssetShaderManager* shaders = nullptr;
    CamouflageManager* camos = nullptr;
    MapDataManager* maps = nullptr;
    VehicleDecalDataManager* decals = nullptr;

    void SetUp() override {
        // Resetting before as well as after each test clears whatever an earlier test outside this
        // fixture may have left in the scene.
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        SceneRequestServices::Reset();
        Engine::RegisterEngineTypes();
        RegisterVehiclesTypes();
        // A layer name can already be there from an earlier test, so it is looked up first.
        // Otherwise the first unnamed layer from 8 upwards is taken: if 8 and 9 have names, 10
        // becomes HitBox.
        if (Engine::LayerMask::NameToLayer("HitBox") < 0) {
            int layer = 8;
            while (!Engine::LayerMask::LayerToName(layer).empty()) ++layer;
            Engine::LayerMask::SetLayerName(layer, "HitBox");
        }
        shaders = Engine::Entity::Create("AssetShaderManager")->AddComponent<AssetShaderManager>();
        camos = Engine::Entity::Create("CamouflageManager")->AddComponent<CamouflageManager>();
        // Later tests pick patterns by position: 0 is Olive and 1 is Birch.
        camos->camouflageList = {Camo("Olive", Season::Summer, 0.1f), Camo("Birch", Season::Spring, 0.2f),
                                 Camo("Snow", Season::Winter, 0.3f)};
        maps = Engine::Entity::Create("MapDataManager")->AddComponent<MapDataManager>();
        maps->currentMap = std::make_shared<MapData>();
        decals = Engine::Entity::Create("VehicleDecalDataManager")->AddComponent<VehicleDecalDataManager>();
        // The code under test reaches these services through their static Instance pointers, so
        // they are given one frame to start before a test body runs.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        SceneRequestServices::Reset();
    }

    // A vehicle as the assembly leaves it: "Vehicle" with its TankInitSystem, the model under it with its
    // reference manager, the painted hull and turret, a wheel outside both, and the centre of gravity.
    struct Vehicle {
        TankInitSystem* init = nullptr;
        Engine::MeshRenderer* hull = nullptr;
        Engine::MeshRenderer* turret = nullptr;
        Engine::MeshRenderer* wheel = nullptr;
        Engine::Entity* frame = nullptr;
    };
    // The hull's renderer sits on MainBody itself and the turret's on a child of TurretTransform,
    // so the checks cover both a painted node and what hangs below it.
    static Vehicle MakeVehicle(const Vector3& position = Vector3(0.0f), float yaw = 0.0f) {
        Vehicle v;
        Engine::Entity* root = Engine::Entity::Create("Vehicle");
        root->transform().SetPositionAndRotation(position, Engine::Math::Euler(0.0f, yaw, 0.0f));
        v.init = root->AddComponent<TankInitSystem>();
        v.init->VehicleName = "T-26";
        Engine::Entity* model = Engine::Entity::Create("T-26", &root->transform());
        v.init->InstanceMesh = model;
        v.init->referenceManager = model->AddComponent<VehicleComponentsReferenceManager>();
        Engine::Entity* body = Engine::Entity::Create("MainBody", &model->transform());
        v.hull = body->AddComponent<Engine::MeshRenderer>();
        v.hull->SetSharedMaterials({Paint("Hull")});
        Engine::Entity* turret = Engine::Entity::Create("TurretTransform", &model->transform());
        v.turret = Part("TurretMesh", turret, Paint("Turret"));
        v.wheel = Part("Wheel", model, Paint("Wheel"));
        v.frame = Engine::Entity::Create("CenterOfGravity", &model->transform());
        // One metre up, so the frame differs from the model's origin: in an unmoved vehicle the
        // frame point (0, 0, 2) is (0, 1, 2) in the world.
        v.frame->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        v.init->referenceManager->CenterOfGravity = v.frame;
        return v;
    }
    // Returns what the renderer really draws, be it its own copy or the shared material. The list
    // must have a first entry that is not null.
    static const Engine::Material& Drawn(const Engine::MeshRenderer* r) { return *r->drawnMaterials().front(); }
};

}  // namespace

// Runs one row per season or odd choice, each on a new vehicle, so a camouflage from one row
// cannot pass for the result of the next.
TEST_F(VehicleLookTest, TheMapsSeasonPicksTheCamouflage) {
    struct Case {
        Season season;
        const char* spring;
        const char* summer;
        const char* winter;
        float red;  // the tint of the pattern expected, 0 for the plain paint
        const char* why;
    } cases[] = {
        {Season::Summer, "Birch", "Olive", "Snow", 0.1f, "summer: the summer choice"},
        {Season::Winter, "Birch", "Olive", "Snow", 0.3f, "winter: the winter choice"},
        {Season::Spring, "Birch", "Olive", "Snow", 0.2f, "spring: the spring choice"},
        {Season::Autumn, "Birch", "Olive", "Snow", 0.2f, "autumn uses the spring choice"},
        {Season::Winter, "Birch", "Olive", "undefined", 0.0f, "no winter choice: unchanged despite a summer one"},
        {Season::Summer, "Birch", "Gone", "Snow", 0.0f, "a name the catalogue lacks: unchanged"},
        {static_cast<Season>(7), "Birch", "Olive", "Snow", 0.0f, "not a season: unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Vehicle v = MakeVehicle();
        // The season is read from the current map when the camouflage is applied, so setting it
        // here is enough to steer the row.
        maps->currentMap->mapSeason = c.season;
        VehicleCamoData choice;
        choice.vehicleName = "T-26";
        choice.springCamo = c.spring;
        choice.summerCamo = c.summer;
        choice.winterCamo = c.winter;
        v.init->vehicleCamoData = choice;
        v.init->ApplyVehicleCamoData();
        for (Engine::MeshRenderer* r : {v.hull, v.turret}) {
            if (c.red > 0.0f) {
                EXPECT_EQ(Drawn(r).shader, kCamo);
                // In the winter row, for instance, the choice is Snow, whose red value is 0.3, so
                // 0.3 must arrive in the tint.
                EXPECT_FLOAT_EQ(Drawn(r).GetColor("_CamoRedTint").r, c.red);
            } else {
                EXPECT_EQ(Drawn(r).shader, kPlain);
                // Checks that no pattern value was written either, which the shader name alone
                // would not show.
                EXPECT_FALSE(Drawn(r).colors.count("_CamoRedTint"));
            }
            EXPECT_EQ(r->sharedMaterials.front()->shader, kPlain) << "the shared paint is never camouflaged";
        }
        EXPECT_EQ(Drawn(v.wheel).shader, kPlain) << "only the hull and the turret are painted";
        Engine::DestroyImmediate(v.init->entity());
    }

    // No choice at all: nothing happens.
    Vehicle v = MakeVehicle();
    // The last row left the season at 7, which by itself changes nothing. A real season is set so
    // that only the missing choice can explain the untouched paint.
    maps->currentMap->mapSeason = Season::Summer;
    v.init->ApplyVehicleCamoData();
    EXPECT_EQ(Drawn(v.hull).shader, kPlain);
}

// Puts a camouflage on and takes it off again under each target shader, and expects the plain
// shader of that target, not the one the paint began with.
TEST_F(VehicleLookTest, NoCamouflageRestoresThePlainShaderOfTheTarget) {
    struct Case {
        TargetShader target;
        const char* plain;
    } cases[] = {{TargetShader::Desktop, "Custom/DesktopShader"},
                 {TargetShader::Cartoon, "Custom/CartoonShader"},
                 {TargetShader::Mobile, "Mobile/Diffuse"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        shaders->targetShader = c.target;
        Vehicle v = MakeVehicle();
        v.init->ApplyCamo(camos->camouflageList[0]);
        // Proves that the camouflage took hold; otherwise the checks after its removal could pass
        // without anything having been restored.
        ASSERT_NE(Drawn(v.hull).shader, c.plain);
        v.init->ApplyCamo(nullptr);
        for (Engine::MeshRenderer* r : {v.hull, v.turret}) {
            EXPECT_EQ(Drawn(r).shader, c.plain);
            // Compares pointers: the renderer must draw the shared object itself, not a copy that
            // merely looks the same.
            EXPECT_EQ(r->drawnMaterials().front(), r->sharedMaterials.front()) << "the camouflaged copy is gone";
        }
        // The wheel keeps the desktop shader even when the target is cartoon or mobile, which
        // shows that the plain shader is set on the painted parts and not on the whole model.
        EXPECT_EQ(Drawn(v.wheel).shader, kPlain) << "outside the painted parts";
        Engine::DestroyImmediate(v.init->entity());
    }
}

TEST_F(VehicleLookTest, ModelWithoutATurretNodeStillPaintsTheHull) {
    Vehicle v = MakeVehicle();
    // The turret's renderer hangs below this node, so v.turret must not be used from here on.
    Engine::DestroyImmediate(v.init->InstanceMesh->transform().Find("TurretTransform")->entity());
    TestSupport::LogCapture log;
    v.init->ApplyCamo(camos->camouflageList[1]);
    EXPECT_EQ(Drawn(v.hull).shader, kCamo);
    EXPECT_TRUE(log.Contains("\"TurretTransform\""));
}

namespace {

// The decal catalogue's content: a template whose child "Decal" carries the projector, and two sets.
void FillDecals(VehicleDecalDataManager& decals, std::shared_ptr<Engine::Material>& templateMaterial) {
    // The template's material is handed back to the caller, so a test can check that placing
    // decals did not write to it.
    templateMaterial = std::make_shared<Engine::Material>();
    templateMaterial->name = "DecalMaterial";
    templateMaterial->shader = "Custom/Decal";
    auto t = std::make_shared<Engine::EntityTemplate>();
    t->name = "VehicleDecal";
    t->root.name = "VehicleDecal";
    Engine::EntityNode child;
    child.name = "Decal";
    // The projector's data names its material by text, and the entry in assets below gives the
    // object for that name. The two names must agree.
    child.components.push_back(
        {"DecalProjector", std::make_shared<const nlohmann::ordered_json>(
                               nlohmann::ordered_json::parse(R"({"sharedMaterial":"DecalMaterial"})"))});
    t->root.children.push_back(child);
    t->assets["DecalMaterial"] = templateMaterial;
    decals.vehicleDecal = t;

    // A name is all these textures need, because ApplyDecal writes only the texture's name into
    // the decal's material.
    auto texture = [](const std::string& name) {
        auto tex = std::make_shared<Engine::Texture>();
        tex->name = name;
        return tex;
    };
    auto emblems = std::make_shared<VehicleDecalData>();
    emblems->name = "Emblems";
    // With two pictures, texID 1 is Eagle and 2 is the first number out of range.
    emblems->texList = {{"Star", texture("Star")}, {"Eagle", texture("Eagle")}};
    auto numbers = std::make_shared<VehicleDecalData>();
    numbers->name = "Numbers";
    numbers->texList = {{"One", texture("One")}};
    decals.vehicleDecalDatas = {emblems, numbers};
}

// By default the decal lies two metres ahead of the frame and faces away from it. Scale and
// selfRot keep the defaults of DecalData unless the test sets them.
VehicleDecalPlacementData::DecalData Decal(const std::string& set, int texID,
                                           const Vector3& localPos = Vector3(0.0f, 0.0f, 2.0f),
                                           const Vector3& localDir = Vector3(0.0f, 0.0f, 1.0f)) {
    VehicleDecalPlacementData::DecalData d;
    d.atlasName = set;
    d.texID = texID;
    d.localPos = localPos;
    d.localDir = localDir;
    return d;
}

// An armour box whose front face stands `behind` metres behind the point along minus the direction.
Engine::BoxCollider* PlateBehind(const Vector3& point, const Vector3& direction, float behind) {
    Engine::Entity* e = Engine::Entity::Create("HB_Plate");
    e->layer = Engine::LayerMask::NameToLayer("HitBox");
    // The plate is 0.02 thick, so its centre goes 0.01 further back than its face. For 0.5 the
    // centre is 0.51 behind the point and the face 0.50. A negative value puts the plate in front
    // of the point.
    e->transform().SetPositionAndRotation(point - (behind + 0.01f) * direction, Engine::Math::LookRotation(direction));
    auto* box = e->AddComponent<Engine::BoxCollider>();
    box->queryOnly = true;
    box->size = Vector3(2.0f, 2.0f, 0.02f);
    return box;
}

std::vector<Engine::DecalProjector*> Projectors() {
    return Engine::Entity::FindObjectsOfType<Engine::DecalProjector>(true);
}

}  // namespace

// Moves a plate through the ray's reach and checks the parent chosen, together with the pose, size
// and picture of the decal.
TEST_F(VehicleLookTest, TheDecalRayLooksFromATenthInFrontToNineTenthsBehind) {
    std::shared_ptr<Engine::Material> templateMaterial;
    FillDecals(*decals, templateMaterial);
    // The ray starts 0.1 in front and is 1.0 long. A face at 0.88 is met after 0.98, one at 0.93
    // would need 1.03. At -0.15 the plate stands in front of the start, and the ray runs away from
    // it.
    struct Case {
        float behind;
        bool onPlate;
    } cases[] = {{-0.05f, true}, {0.0f, true}, {0.5f, true}, {0.88f, true}, {0.93f, false}, {-0.15f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("plate " + std::to_string(c.behind) + " m behind");
        // Turned and moved, so frame points and vectors matter.
        Vehicle v = MakeVehicle(Vector3(10.0f, 0.0f, 5.0f), 90.0f);
        const Engine::Transform& f = v.frame->transform();
        const Vector3 point = f.TransformPoint(Vector3(0.0f, 0.0f, 2.0f));
        const Vector3 direction = f.TransformVector(Vector3(0.0f, 0.0f, 1.0f));
        Engine::BoxCollider* plate = PlateBehind(point, direction, c.behind);

        VehicleDecalPlacementData placement;
        placement.vehicleName = "T-26";
        auto d = Decal("Emblems", 1);
        d.scale = Vector3(0.5f, 0.5f, 0.3f);
        d.selfRot = 30.0f;
        placement.vehicleDecals = {d};
        v.init->ApplyDecal(placement);

        auto projectors = Projectors();
        ASSERT_EQ(projectors.size(), 1u);
        Engine::DecalProjector* projector = projectors.front();
        // The projector sits on the child called Decal; its parent is the root of the copy, the
        // node that gets the pose and the new parent.
        Engine::Transform& instance = *projector->transform().parent();
        EXPECT_EQ(instance.entity()->name, "VehicleDecal");
        EXPECT_EQ(instance.parent(), c.onPlate ? &plate->transform() : &v.frame->transform());
        // Holds for each row, even with the plate half a metre behind: the decal is not pulled
        // onto the plate.
        EXPECT_NEAR(glm::distance(instance.position(), point), 0.0f, 1e-4f);
        // The 210 degrees are the selfRot of 30 plus the fixed 180.
        const Engine::Quaternion expected = Engine::Math::LookRotation(direction) *
                                            Engine::Math::Euler(90.0f, 0.0f, 0.0f) *
                                            Engine::Math::Euler(0.0f, 210.0f, 0.0f);
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is ignored.
        EXPECT_NEAR(std::abs(glm::dot(instance.rotation(), expected)), 1.0f, 1e-4f);
        EXPECT_EQ(projector->transform().localScale(), Vector3(0.5f, 0.5f, 0.3f));
        EXPECT_TRUE(projector->isBaked());
        ASSERT_TRUE(projector->drawnMaterial());
        EXPECT_EQ(projector->drawnMaterial()->GetTexture("_MainTex")->texture, "Eagle");
        EXPECT_FALSE(templateMaterial->GetTexture("_MainTex")) << "the template's material is left alone";

        // The decal hangs under either the plate or the frame, so both are destroyed; one left
        // over would upset the next row's count of one projector.
        Engine::DestroyImmediate(plate->entity());
        Engine::DestroyImmediate(v.init->entity());
    }
}

TEST_F(VehicleLookTest, DecalsOfAnUnknownSetOrPictureAreSkippedAndTheOthersPlaced) {
    std::shared_ptr<Engine::Material> templateMaterial;
    FillDecals(*decals, templateMaterial);
    Vehicle v = MakeVehicle();
    VehicleDecalPlacementData placement;
    // The two good entries stand after bad ones, so giving up at the first fault would lose them.
    // Flags is no set, and Emblems has neither a picture 2 nor a picture -1.
    placement.vehicleDecals = {Decal("Flags", 0), Decal("Emblems", 2), Decal("Numbers", 0, Vector3(1.0f, 0.0f, 0.0f)),
                               Decal("Emblems", -1), Decal("Emblems", 0, Vector3(-1.0f, 0.0f, 0.0f))};
    TestSupport::LogCapture log;
    v.init->ApplyDecal(placement);

    std::vector<std::string> textures;
    for (Engine::DecalProjector* p : Projectors()) {
        // Two steps up from the projector: first the root of the copy, then the node it was
        // attached to.
        EXPECT_EQ(p->transform().parent()->parent(), &v.frame->transform()) << "no plate: on the frame";
        textures.push_back(p->drawnMaterial()->GetTexture("_MainTex")->texture);
    }
    // Picture 0 of Numbers is One and picture 0 of Emblems is Star, in the order of the list.
    EXPECT_EQ(textures, (std::vector<std::string>{"One", "Star"}));
    EXPECT_TRUE(log.Contains("\"Flags\""));
    EXPECT_TRUE(log.Contains("has no picture 2"));
    EXPECT_TRUE(log.Contains("has no picture -1"));

    // An empty list adds nothing.
    v.init->ApplyDecal(VehicleDecalPlacementData{});
    // The two are those placed by the call before.
    EXPECT_EQ(Projectors().size(), 2u);
}
