// The networked vehicle's synchronised variables in bit order, with the one field list that writes and reads
// them: the initial state in full, then the packed change mask and the changed variables.
#pragma once

#include "engine/net/SyncFields.h"
#include "multiplayer/net/NetMessages.h"

namespace Halvorn::Core::MultiPlayer {

struct NetPlayerSyncState {
    Engine::Vector3 syncPos{0.0f};                      // 0x1
    Engine::Quaternion syncRot{1.0f, 0.0f, 0.0f, 0.0f}; // 0x2
    Engine::Vector3 syncVelocity{0.0f};                 // 0x4
    Engine::Vector3 syncAngularVelocity{0.0f};          // 0x8
    Engine::Vector3 syncTurretTargetPos{0.0f};          // 0x10
    int syncOwnerTeam = 0;                              // 0x20
    int syncBulletID = 0;                               // 0x40
    std::string syncVehicleName;                        // 0x80
    int syncHP = 100;                                   // 0x100
    std::string syncNickName;                           // 0x200
    std::string syncBulletList;                         // 0x400
    std::string syncEquipNameList;                      // 0x800
    NetCamo syncCamo;                                   // 0x1000
    bool strvState = false;                             // 0x2000

    Engine::Net::SyncFields fields;

    NetPlayerSyncState() {
        fields.Add(syncPos);
        fields.Add(syncRot);
        fields.Add(syncVelocity);
        fields.Add(syncAngularVelocity);
        fields.Add(syncTurretTargetPos);
        fields.Add(syncOwnerTeam);
        fields.Add(syncBulletID);
        fields.Add(syncVehicleName);
        fields.Add(syncHP);
        fields.Add(syncNickName);
        fields.Add(syncBulletList);
        fields.Add(syncEquipNameList);
        fields.Add(syncCamo);
        fields.Add(strvState);
    }
    // The fields point into this record: a copy gets its own list.
    NetPlayerSyncState(const NetPlayerSyncState&) = delete;
    NetPlayerSyncState& operator=(const NetPlayerSyncState&) = delete;
};

}  // namespace Halvorn::Core::MultiPlayer
