/* A test add-on module in plain C against the bare interface: a type that lists the vehicle interface but no
   OnVehicleLoaded method, a type that cannot be created, and a type after it that is never reached. */
#include "foundation/mods/AddOnInterface.h"

#include <stddef.h>

static int gUpdates = 0;
static int gHalf = 0;

static void* CreateHalf(void) { return &gHalf; }
static void* CreateNothing(void) { return NULL; }
static int HalfUpdate(void* self) {
    (void)self;
    ++gUpdates;
    return 0;
}
static int NeverCalled(void* self) {
    (void)self;
    gUpdates += 1000;
    return 0;
}

static const char* const kBoth[] = {"IGeneralAddOn", "IVehicleAddOn"};
static const HalvornAddOnMethod kHalfMethods[] = {{"OnUpdate", (HalvornAddOnFunction)&HalfUpdate}};
static const HalvornAddOnMethod kNeverMethods[] = {{"OnUpdate", (HalvornAddOnFunction)&NeverCalled}};

static const HalvornAddOnType kTypes[] = {
    {"HalfAddOn", kBoth, 2, &CreateHalf, NULL, kHalfMethods, 1},
    {"UnmakeableAddOn", kBoth, 1, &CreateNothing, NULL, NULL, 0},
    {"UnreachedAddOn", kBoth, 1, &CreateHalf, NULL, kNeverMethods, 1},
};
static const HalvornAddOnModule kModule = {HALVORN_ADDON_ABI_VERSION, kTypes, 3, NULL};

HALVORN_ADDON_EXPORT const HalvornAddOnModule* HalvornAddOnTypes(const HalvornAddOnHost* host) {
    (void)host;
    return &kModule;
}

HALVORN_ADDON_EXPORT int HalvornTestCAddOnUpdates(void) { return gUpdates; }
HALVORN_ADDON_EXPORT void HalvornTestCAddOnClear(void) { gUpdates = 0; }
