// A gun sight as players describe it in JSON ("User Sights" files in the mod folder): centre lines, range
// scales, free lines, circles, texts and lines measured in angle units. The field list is the file format.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/TextAnchor.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class UserSightData : public Engine::DataAsset {
public:
    // The angle unit of the marks. Stored as an int.
    enum class Thousandth : int { USSR = 0, NATO = 1, REAL = 2 };

    // A range scale.
    struct Ballistic {
        struct CrosshairDistance {
            // Distance of the mark.
            int range = 0;
            // The figure printed beside it.
            float number = 0.0f;
            float notchSize = 0.0f;
            HALVORN_REFLECT(CrosshairDistance, range, number, notchSize)
        };
        // Shell velocity the marks are computed for.
        float defaultVelocity = 1430.0f;
        // Use the velocity of the loaded shell instead.
        bool dynamicVelocity = true;
        std::vector<CrosshairDistance> crosshairDistances;
        float horzOffSet = 0.0f;
        float textHorzOffSet = 0.0f;
        float textVertOffSet = 0.0f;
        std::vector<CrosshairDistance> crosshairHorRanges;
        float crosshairHorRangeVertOffSet = 0.0f;
        float textHorRangeVertOffSet = 0.0f;
        bool drawCircle = true;
        HALVORN_REFLECT(Ballistic, defaultVelocity, dynamicVelocity, crosshairDistances, horzOffSet, textHorzOffSet,
                        textVertOffSet, crosshairHorRanges, crosshairHorRangeVertOffSet, textHorRangeVertOffSet,
                        drawCircle)
    };

    struct Line {
        std::vector<Engine::Vector2> points;
        float thickness = 2.0f;
        bool isRelativeSize = false;
        bool isOverrideColor = false;
        Engine::Color color = Engine::Color::Black();
        HALVORN_REFLECT(Line, points, thickness, isRelativeSize, isOverrideColor, color)
    };

    // A line whose points are measured in the sight's angle unit.
    struct LineThousandth {
        std::vector<Engine::Vector2> points;
        float range = 0.0f;
        float thickness = 2.0f;
        bool isOverrideColor = false;
        Engine::Color color = Engine::Color::Black();
        HALVORN_REFLECT(LineThousandth, points, range, thickness, isOverrideColor, color)
    };

    struct Circle {
        float radius = 0.0f;
        Engine::Vector2 pos{0.0f, 0.0f};
        float thickness = 2.0f;
        bool isOverrideColor = false;
        Engine::Color color = Engine::Color::Black();
        bool isFill = true;
        HALVORN_REFLECT(Circle, radius, pos, thickness, isOverrideColor, color, isFill)
    };

    struct UIText {
        std::string text;
        Engine::Vector2 pos{0.0f, 0.0f};
        Engine::Vector2 size{0.0f, 0.0f};
        Engine::TextAnchor textAlignment = Engine::TextAnchor::UpperLeft;
        HALVORN_REFLECT(UIText, text, pos, size, textAlignment)
    };

    Thousandth thousandth = Thousandth::USSR;
    bool drawCentralLineVert = true;
    bool drawCentralLineHorz = true;
    float centralLineVertThickness = 3.0f;
    float centralLineHorzThickness = 3.0f;
    std::vector<Ballistic> ballistics;
    std::vector<Line> lines;
    std::vector<Circle> circles;
    std::vector<UIText> uiTexts;
    std::vector<LineThousandth> lineThousandths;
    // The radial range scale: its centre, the angle it covers and the angle it starts at, in degrees.
    Engine::Vector2 radialCenter{0.0f, 0.0f};
    float radialAngle = 180.0f;
    float initialRadialAngle = 90.0f;
    // Draw the range scale as a radial scale.
    bool circleMode = false;
    bool drawCircleLines = true;
    int radialStretch = 1;
    float circleEdge = 0.7f;
    float circleTextOffSet = 0.05f;
    float circleNotchOffSet = 0.025f;
    // The vehicle the sight belongs to.
    std::string specificVehicle = "null";

    HALVORN_REFLECT(UserSightData, thousandth, drawCentralLineVert, drawCentralLineHorz, centralLineVertThickness,
                    centralLineHorzThickness, ballistics, lines, circles, uiTexts, lineThousandths, radialCenter,
                    radialAngle, initialRadialAngle, circleMode, drawCircleLines, radialStretch, circleEdge,
                    circleTextOffSet, circleNotchOffSet, specificVehicle)

    // One unit of `thousandth` as a fraction of a full circle; a value outside the enumeration counts as USSR.
    float ThousandthScale() const;
    // A separate sight with the same field values (the settings screen exports a changed copy).
    std::shared_ptr<UserSightData> Copy() const;
};

}  // namespace Halvorn::Core
