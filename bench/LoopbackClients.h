// Network benchmarks: a host with many clients on 127.0.0.1, each client given a player object of its own.
#pragma once

#include "engine/net/NetworkManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace BenchSupport {

struct LoopbackClients {
    Engine::Net::NetworkManager& host;
    std::vector<std::unique_ptr<Engine::Net::NetworkManager>> clients;

    // One poll of the host and every client.
    void PumpAll() {
        host.Poll();
        for (auto& c : clients) c->Poll();
    }

    // Starts `count` clients against the running host, with the template the host spawns for them, and waits
    // until every one is connected and ready.
    LoopbackClients(Engine::Net::NetworkManager& server, int count, const std::string& templateName,
                    const Engine::Net::NetworkManager::TemplateMaker& make)
        : host(server) {
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<Engine::Net::NetworkManager>();
            c->settings.networkAddress = "127.0.0.1";
            c->settings.networkPort = host.listenPort();
            c->RegisterTemplate(templateName, make);
            c->StartClient();
            clients.push_back(std::move(c));
        }
        for (int i = 0; i < 5000; ++i) {
            PumpAll();
            bool all = true;
            for (auto& c : clients) all = all && c->isClientConnected();
            if (all) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto& c : clients) c->ClientReady();
        for (int i = 0; i < 200; ++i) PumpAll();
    }

    // Each client's copy of the host's object spawned for it (vehicles[i] for client i), waited for; empty
    // when a client never got its copy.
    template <class T> std::vector<T*> OwnCopies(const std::vector<T*>& vehicles) {
        std::vector<T*> mine(clients.size(), nullptr);
        for (int i = 0; i < 5000; ++i) {
            PumpAll();
            std::size_t found = 0;
            for (std::size_t c = 0; c < clients.size(); ++c) {
                Engine::Net::NetworkIdentity* id = clients[c]->FindObject(vehicles[c]->netId());
                mine[c] = id ? id->GetComponent<T>() : nullptr;
                found += mine[c] != nullptr;
            }
            if (found == clients.size()) return mine;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {};
    }
};

}  // namespace BenchSupport
