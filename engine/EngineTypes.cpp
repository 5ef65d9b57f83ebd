// Registers the engine's own component types under their names for content.
#include "engine/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshObstacle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/MaterialWidgets.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircle.h"
#include "engine/ui/UILineRenderer.h"

namespace Engine {

// Hands each engine component class to RegisterComponent together with the name content uses for
// it, after RegisterAnimationTypes has added the animation types. The class is a template argument
// and the name a separate string literal, so the compiler cannot notice when the two disagree: a
// misspelt or swapped name still builds. Each name is spelled exactly like its class and occurs
// once in the list. A new component needs its header among the includes as well as a line here.
void RegisterEngineTypes() {
    // The animation types have a registration function of their own, which the clip tests call
    // without the rest of this list.
    RegisterAnimationTypes();
    // The string is what content depends on. A class can be renamed in C++ with its string left
    // alone, but a changed string cuts off content that still uses the old name.
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasScaler>("CanvasScaler");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Text>("Text");
    RegisterComponent<Image>("Image");
    RegisterComponent<RawImage>("RawImage");
    RegisterComponent<Button>("Button");
    RegisterComponent<Toggle>("Toggle");
    // Not every class has a header of its own name above: ToggleGroup, CanvasScaler, the layout
    // classes and the MD_ widgets come in through headers named otherwise.
    RegisterComponent<ToggleGroup>("ToggleGroup");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Dropdown>("Dropdown");
    RegisterComponent<InputField>("InputField");
    RegisterComponent<ScrollRect>("ScrollRect");
    RegisterComponent<LayoutElement>("LayoutElement");
    RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
    RegisterComponent<MD_Input>("MD_Input");
    RegisterComponent<MD_CheckBox>("MD_CheckBox");
    RegisterComponent<MD_Switch>("MD_Switch");
    RegisterComponent<MD_TabPage>("MD_TabPage");
    RegisterComponent<MD_DropDown>("MD_DropDown");
    RegisterComponent<UILineRenderer>("UILineRenderer");
    RegisterComponent<UICircle>("UICircle");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<AudioListener>("AudioListener");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<MeshCollider>("MeshCollider");
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<SpringJoint>("SpringJoint");
    // Terrain is split over components from two folders: Terrain and TerrainCollider come from the
    // physics headers, TerrainAppearance at the end of the list from the render ones.
    RegisterComponent<Terrain>("Terrain");
    RegisterComponent<TerrainCollider>("TerrainCollider");
    RegisterComponent<WheelCollider>("WheelCollider");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Light>("Light");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<ReflectionProbe>("ReflectionProbe");
    // TrailRenderer is another class without a header of its own name among the includes.
    RegisterComponent<TrailRenderer>("TrailRenderer");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<LODGroup>("LODGroup");
    RegisterComponent<TerrainAppearance>("TerrainAppearance");
}

}  // namespace Engine
