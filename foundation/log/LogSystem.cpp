// The run's text log for support.
#include "foundation/log/LogSystem.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Gui.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace Halvorn::Core {

namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }

struct EarlyLog {
    std::mutex mutex;
    bool capturing = false;
    Engine::EventToken token = 0;
    std::vector<std::string> entries;
    std::size_t dropped = 0;
};

EarlyLog& Early() {
    static EarlyLog e;
    return e;
}

// Ends the capture and hands over what it kept, as text ready to append.
std::string TakeEarlyEntries() {
    EarlyLog& e = Early();
    Engine::EventToken token = 0;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(e.mutex);
        if (!e.capturing) return text;
        e.capturing = false;
        token = e.token;
        for (const std::string& entry : e.entries) text += entry + "\n";
        if (e.dropped)
            text += LogSystem::FormatEntry(LogSystem::LocalTimeText(), Engine::LogType::Warning,
                                           std::to_string(e.dropped) + " more lines before the log file opened",
                                           "") + "\n";
        e.entries.clear();
        e.dropped = 0;
    }
    Engine::Debug::Unsubscribe(token);
    return text;
}
}  // namespace

void LogSystem::BeginEarlyCapture() {
    EarlyLog& e = Early();
    std::lock_guard<std::mutex> lock(e.mutex);
    if (e.capturing) return;
    e.capturing = true;
    e.entries.clear();
    e.dropped = 0;
    e.token = Engine::Debug::Subscribe([](const std::string& c, const std::string& st, Engine::LogType t) {
        std::string entry = FormatEntry(LocalTimeText(), t, c, st);
        EarlyLog& early = Early();
        std::lock_guard<std::mutex> l(early.mutex);
        if (!early.capturing) return;
        if (early.entries.size() < MaxEarlyEntries) early.entries.push_back(std::move(entry));
        else ++early.dropped;
    });
}

void LogSystem::EndEarlyCapture() { TakeEarlyEntries(); }

std::size_t LogSystem::EarlyEntryCount() {
    EarlyLog& e = Early();
    std::lock_guard<std::mutex> lock(e.mutex);
    return e.entries.size();
}

std::string LogSystem::FormatEntry(const std::string& localTime, Engine::LogType type, const std::string& message,
                                   const std::string& stackTrace) {
    return "Time:" + localTime + "Type:" + Engine::LogTypeName(type) + " Msg:" + message + " TraceBack:" + stackTrace;
}

std::string LogSystem::LocalTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hour12,
                  tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

std::string LogSystem::DeviceBlock() {
    // Model and type strings only: nothing in the block identifies the device.
    const Engine::DeviceInfo d = Engine::Platform::SystemInfo();
    std::string s = "----\tTitle:当前系统基础信息：";
    auto row = [&](const char* label, const std::string& value) {
        s += "\n";
        s += label;
        s += value;
    };
    row("设备模型：", d.deviceModel);
    row("设备名称：", d.deviceName);
    row("设备类型：", d.deviceType);
    row("显卡标识符：", std::to_string(d.graphicsDeviceID));
    row("显卡设备名称：", d.graphicsDeviceName);
    row("显卡厂商：", d.graphicsDeviceVendor);
    row("显卡厂商ID:", std::to_string(d.graphicsDeviceVendorID));
    row("显卡支持版本:", d.graphicsDeviceVersion);
    row("显存（M）：", std::to_string(d.graphicsMemorySize));
    row("显卡像素填充率(百万像素/秒)，-1未知填充率：", std::to_string(d.graphicsPixelFillrate));
    row("显卡支持Shader层级：", std::to_string(d.graphicsShaderLevel));
    row("支持最大图片尺寸：", std::to_string(d.maxTextureSize));
    row("npotSupport：", d.npotSupport);
    row("操作系统：", d.operatingSystem);
    row("CPU处理核数：", std::to_string(d.processorCount));
    row("CPU类型：", d.processorType);
    row("supportedRenderTargetCount：", std::to_string(d.supportedRenderTargetCount));
    row("supports3DTextures：", Bool(d.supports3DTextures));
    row("supportsAccelerometer：", Bool(d.supportsAccelerometer));
    row("supportsComputeShaders：", Bool(d.supportsComputeShaders));
    row("supportsGyroscope：", Bool(d.supportsGyroscope));
    row("supportsImageEffects：", Bool(d.supportsImageEffects));
    row("supportsInstancing：", Bool(d.supportsInstancing));
    row("supportsLocationService：", Bool(d.supportsLocationService));
    row("supportsRenderTextures：", Bool(d.supportsRenderTextures));
    row("supportsRenderToCubemap：", Bool(d.supportsRenderToCubemap));
    row("supportsShadows：", Bool(d.supportsShadows));
    row("supportsSparseTextures：", Bool(false));
    row("supportsStencil：", std::to_string(d.supportsStencil));
    row("supportsVertexPrograms：", Bool(d.supportsVertexPrograms));
    row("supportsVibration：", Bool(d.supportsVibration));
    row("内存大小：", std::to_string(d.systemMemorySize));
    s += "----\n";
    return s;
}

bool LogSystem::Append(const std::string& text) {
    // Plain stdio on purpose: a failure here must never go back through the engine log.
    std::FILE* f = std::fopen(logPath.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = (std::fclose(f) == 0) && ok;
    }
    return ok;
}

void LogSystem::Start() {
    logPath = Engine::Paths::PersistentDataPath() + "/log.txt";
    Engine::Debug::Log(logPath);
    if (!Append(DeviceBlock())) {
        Engine::Debug::LogError("Cannot write the log file " + logPath);
        return;
    }
    // What was logged before the file opened follows the device block, in the order it came.
    if (std::string early = TakeEarlyEntries(); !early.empty()) Append(early);
    token_ = Engine::Debug::Subscribe([this](const std::string& c, const std::string& st, Engine::LogType t) {
        OnMessage(c, st, t);
    });
    subscribed_ = true;
}

void LogSystem::OnMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    std::string entry = FormatEntry(LocalTimeText(), type, condition, stackTrace);
    std::lock_guard<std::mutex> lock(mutex_);
    logToDisplay = entry;
    if (!Append(entry + "\n") && !writeFailureReported_) {
        writeFailureReported_ = true;
        std::fprintf(stderr, "halvorn: cannot append to %s; further log lines stay out of the file\n",
                     logPath.c_str());
    }
}

void LogSystem::OnGUI() {
    std::string line;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        line = logToDisplay;
    }
    Engine::GUI::Label(Engine::Rect(0, 0, 1200, 24), line);
}

void LogSystem::OnDestroy() {
    if (subscribed_) Engine::Debug::Unsubscribe(token_);
    subscribed_ = false;
}

}  // namespace Halvorn::Core
