import QtQuick
import QtQuick.Shapes

Item {
    id: root
    width: 900
    height: 500
    clip: true

    property bool playing: false
    property string temperature: "20"
    property string puissance: "0"
    signal fsCommand(string command, string args)

    readonly property int watts: {
        var v = parseInt(puissance, 10)
        return isNaN(v) ? 0 : Math.max(0, Math.min(100, v))
    }
    readonly property real celsius: {
        var v = parseFloat(String(temperature).replace(",", "."))
        return isFinite(v) ? v : 20
    }
    // 0 up to 35 °C (skin's own tone), 1 from 45 °C (clear red); in steps of 1/20, so that the
    // skin is redrawn only when its colour really changes
    readonly property real heat: Math.round(Math.max(0, Math.min(1, (celsius - 35) / 10)) * 20) / 20

    readonly property color ink: "#1d2733"
    readonly property color hot: "#d3262b"

    function setWatts(w) {
        puissance = String(Math.max(0, Math.min(100, Math.round(w))))
    }

    // tapered digit from base (bx, by) to tip (tx, ty); open = sides and tip only
    function digit(bx, by, wb, tx, ty, wt, open) {
        var dx = tx - bx, dy = ty - by
        var l = Math.sqrt(dx * dx + dy * dy)
        var ux = -dy / l, uy = dx / l
        var p = "M " + (bx + ux * wb) + " " + (by + uy * wb)
              + " L " + (tx + ux * wt) + " " + (ty + uy * wt)
              + " A " + wt + " " + wt + " 0 0 0 " + (tx - ux * wt) + " " + (ty - uy * wt)
              + " L " + (bx - ux * wb) + " " + (by - uy * wb)
        return open ? p : p + " Z"
    }

    readonly property string forearmPath:
        "M 20 104 C 130 100 270 106 380 122 C 430 130 470 135 512 137 L 512 208 "
        + "C 470 211 430 215 380 223 C 270 238 130 244 20 242 Z"
    readonly property string palmPath:
        "M 498 138 C 530 134 552 126 580 122 C 604 119 624 118 646 119 L 648 227 "
        + "C 616 236 566 230 530 218 C 516 214 506 211 498 209 Z"
    readonly property var digits: [
        [644, 132, 12, 724, 124, 9.5],
        [646, 159, 13, 738, 156, 10],
        [646, 186, 12.5, 731, 191, 9.5],
        [642, 212, 11, 704, 222, 8.5],
        [572, 146, 20, 650, 94, 11]
    ]
    readonly property var fingerPaths: digits.map(function (d) {
        return digit(d[0], d[1], d[2], d[3], d[4], d[5], false)
    })
    // the thumb's line starts past the thenar, where it leaves the palm
    readonly property string fingerLines: digits.map(function (d, i) {
        var f = i === 4 ? 0.45 : 0
        return digit(d[0] + (d[3] - d[0]) * f, d[1] + (d[4] - d[1]) * f, d[2] + (d[5] - d[2]) * f,
                     d[3], d[4], d[5], true)
    }).join(" ")

    // bench
    Rectangle {
        x: 0; y: 0; width: parent.width; height: 330
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#dfe6ec" }
            GradientStop { position: 1.0; color: "#c9d3dc" }
        }
    }
    Rectangle { x: 0; y: 322; width: parent.width; height: 8; color: "#aebbc7" }

    // shadow of the arm on the bench
    Shape {
        x: 7; y: 11
        antialiasing: true
        ShapePath {
            strokeWidth: -1; fillColor: "#b3bec8"
            PathSvg { path: root.forearmPath }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#b3bec8"
            PathSvg { path: root.palmPath }
        }
    }
    Repeater {
        model: root.fingerPaths
        Shape {
            x: 7; y: 11
            antialiasing: true
            ShapePath {
                strokeWidth: -1; fillColor: "#b3bec8"
                PathSvg { path: modelData }
            }
        }
    }

    // skin
    Shape {
        id: skin
        antialiasing: true
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 92; x2: 0; y2: 250
                GradientStop { position: 0.0; color: "#d29a79" }
                GradientStop { position: 0.2; color: "#eab99a" }
                GradientStop { position: 0.5; color: "#f3ceb1" }
                GradientStop { position: 0.8; color: "#e8b695" }
                GradientStop { position: 1.0; color: "#cb8e6d" }
            }
            PathSvg { path: root.forearmPath }
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 92; x2: 0; y2: 250
                GradientStop { position: 0.0; color: "#d29a79" }
                GradientStop { position: 0.2; color: "#eab99a" }
                GradientStop { position: 0.5; color: "#f3ceb1" }
                GradientStop { position: 0.8; color: "#e8b695" }
                GradientStop { position: 1.0; color: "#cb8e6d" }
            }
            PathSvg { path: root.palmPath }
        }
    }
    Repeater {
        model: root.fingerPaths
        Shape {
            antialiasing: true
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 92; x2: 0; y2: 250
                    GradientStop { position: 0.0; color: "#d29a79" }
                    GradientStop { position: 0.2; color: "#eab99a" }
                    GradientStop { position: 0.5; color: "#f3ceb1" }
                    GradientStop { position: 0.8; color: "#e8b695" }
                    GradientStop { position: 1.0; color: "#cb8e6d" }
                }
                PathSvg { path: modelData }
            }
        }
    }

    // creases, veins and the nerve seen through the skin
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#806f8fd0"; strokeWidth: 3; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 494 150 C 450 146 410 140 360 136 C 330 133 300 130 200 127 M 494 196 C 450 201 400 207 330 214" }
        }
        ShapePath {
            strokeColor: "#b57c5c"; strokeWidth: 1.4; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 496 142 C 492 160 492 190 496 206 M 505 141 C 501 160 501 190 505 207 "
                    + "M 616 229 C 612 205 618 172 640 148 "
                    + "M 598 125 C 588 156 576 182 566 206 "
                    + "M 594 125 C 566 146 545 175 536 208 "
                    + root.fingerLines
            }
        }
        ShapePath {
            strokeColor: "#d9a826"; strokeWidth: 4; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: [3, 2]
            PathSvg { path: "M 88 194 C 230 194 380 188 545 182" }
        }
    }

    // sleeve
    Shape {
        antialiasing: true
        ShapePath {
            strokeWidth: -1; fillColor: "#3d5f82"
            PathSvg { path: "M 0 64 L 66 70 C 82 110 86 150 80 176 C 86 206 84 246 70 282 L 0 288 Z" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#4d7398"
            PathSvg { path: "M 50 68 L 66 70 C 82 110 86 150 80 176 C 86 206 84 246 70 282 L 54 284 C 66 246 68 206 62 176 C 68 150 66 110 50 68 Z" }
        }
        ShapePath {
            strokeColor: "#2c4766"; strokeWidth: 2; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 10 110 C 24 118 34 120 44 116 M 8 200 C 22 206 36 206 46 200 M 14 250 C 26 256 36 258 44 254" }
        }
    }

    // warmed skin under and around the thermode
    Shape {
        x: 180; y: 116; width: 180; height: 112
        antialiasing: true
        opacity: root.heat
        visible: root.heat > 0
        transform: Scale { yScale: 112 / 180 }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: 90; centerY: 90; centerRadius: 90; focalX: 90; focalY: 90
                GradientStop { position: 0.0; color: Qt.rgba(0.83, 0.13, 0.15, 0.95) }
                GradientStop { position: 0.55; color: Qt.rgba(0.85, 0.17, 0.17, 0.8) }
                GradientStop { position: 1.0; color: Qt.rgba(0.87, 0.3, 0.25, 0.0) }
            }
            PathSvg { path: "M 0 90 A 90 90 0 1 1 180 90 A 90 90 0 1 1 0 90 Z" }
        }
    }

    // thermode cable and body
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#2a323b"; strokeWidth: 7; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 270 132 C 270 80 206 64 186 -10" }
        }
        ShapePath {
            strokeColor: "#56626e"; strokeWidth: 2; fillColor: "transparent"
            PathSvg { path: "M 268 130 C 268 80 204 64 184 -10" }
        }
    }
    Rectangle {
        x: 260; y: 124; width: 20; height: 20; radius: 3
        color: "#39434d"
    }
    Rectangle {
        x: 231; y: 144; width: 86; height: 66; radius: 12
        color: "#aab7c2"
    }
    Rectangle {
        id: probe
        objectName: "thermode"
        x: 227; y: 139; width: 86; height: 66; radius: 12
        border.color: "#2f3943"; border.width: 1
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#7d8b97" }
            GradientStop { position: 1.0; color: "#4a5762" }
        }
        Rectangle {
            x: 9; y: 8; width: parent.width - 18; height: parent.height - 16; radius: 8
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#a9b6c1" }
                GradientStop { position: 1.0; color: "#77858f" }
            }
        }
        Rectangle {
            id: led
            x: parent.width - 24; y: 14; width: 12; height: 12; radius: 6
            border.color: "#2f3943"; border.width: 1
            property bool dim: false
            color: root.watts === 0 ? "#59636c"
                 : Qt.rgba(1.0, 0.55 - 0.35 * root.watts / 100, 0.1, dim ? 0.55 : 1.0)
        }
        Timer {
            interval: 600
            repeat: true
            running: root.playing && root.watts > 0
            onTriggered: led.dim = !led.dim
            onRunningChanged: if (!running) led.dim = false
        }
    }

    // recording microelectrode at the wrist, and its lead
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#2e8b57"; strokeWidth: 3; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 424 34 C 444 6 490 16 526 22" }
        }
        ShapePath {
            strokeColor: "#2b333c"; strokeWidth: 3; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 432 62 L 473 158" }
        }
        ShapePath {
            strokeColor: "#2b333c"; strokeWidth: 2; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: [2, 1.5]
            PathSvg { path: "M 473 158 L 483 183" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#1f262d"
            PathSvg { path: "M 422 30 L 438 23 L 446 57 L 432 64 Z" }
        }
    }
    Rectangle { x: 469; y: 154; width: 8; height: 8; radius: 4; color: "#8b4a3a"; opacity: 0.8 }
    Rectangle { x: 479; y: 179; width: 8; height: 8; radius: 4; color: "#1f262d" }

    // labels
    Text {
        x: 274; y: 18; width: 136
        horizontalAlignment: Text.AlignRight
        text: "Microélectrode"
        font.pixelSize: 17; font.bold: true; color: root.ink
    }
    Text {
        x: 534; y: 12
        text: "vers l'amplificateur"
        font.pixelSize: 16; color: "#3d4a57"
    }
    Text {
        x: 318; y: 76
        text: "Thermode"
        font.pixelSize: 17; font.bold: true; color: root.ink
    }
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#3d4a57"; strokeWidth: 1.5; fillColor: "transparent"
            PathSvg { path: "M 336 100 L 312 142 M 420 268 L 440 190" }
        }
    }
    Text {
        x: 388; y: 268
        text: "Nerf"
        font.pixelSize: 17; font.bold: true; color: root.ink
    }

    // thermometer 0..100 °C
    Item {
        id: gauge
        x: 808; y: 14; width: 82; height: 300
        readonly property real y0: 254
        readonly property real y100: 44
        function yOf(t) { return y0 - (y0 - y100) * t / 100 }
        readonly property real level: Math.max(0, Math.min(100, root.celsius))

        Rectangle {
            anchors.fill: parent; radius: 10
            color: "#fbfcfd"; border.color: "#9aa9b7"; border.width: 1
        }
        Text {
            x: 0; y: 8; width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "°C"; font.pixelSize: 17; font.bold: true; color: root.ink
        }
        Rectangle {
            x: 22; y: gauge.y100 - 8; width: 14; height: gauge.y0 - gauge.y100 + 30; radius: 7
            color: "#e9eef2"; border.color: "#8696a5"; border.width: 1
        }
        Rectangle {
            x: 25; width: 8
            y: gauge.yOf(gauge.level)
            height: gauge.y0 + 22 - y
            color: root.hot
        }
        Rectangle {
            x: 13; y: gauge.y0 + 10; width: 32; height: 32; radius: 16
            color: root.hot; border.color: "#8e1b1e"; border.width: 1
        }
        Repeater {
            model: 11
            Rectangle {
                x: 38; width: index % 2 === 0 ? 9 : 5; height: 1.5
                y: gauge.yOf(index * 10) - 0.75
                color: "#53616e"
            }
        }
        Repeater {
            model: 6
            Text {
                x: 49; height: 20
                y: gauge.yOf(index * 20) - 10
                verticalAlignment: Text.AlignVCenter
                text: String(index * 20)
                font.pixelSize: 16; color: "#3d4a57"
            }
        }
    }

    // controls
    Rectangle {
        x: 0; y: 330; width: parent.width; height: 170
        color: "#f5f7f9"
        Rectangle { width: parent.width; height: 1; color: "#b8c4cf" }
    }
    Text {
        id: powerText
        x: 30; y: 344
        text: "Puissance : " + root.watts + " W"
        font.pixelSize: 24; font.bold: true; color: root.ink
    }
    Text {
        id: tempText
        x: 400; y: 344; width: 470
        horizontalAlignment: Text.AlignRight
        text: "Température cutanée : " + (root.temperature.length > 0 ? root.temperature : "–") + " °C"
        font.pixelSize: 24; font.bold: true
        color: Qt.tint(root.ink, Qt.rgba(0.75, 0.1, 0.1, root.heat))
    }

    component StepButton: Rectangle {
        id: sb
        property string label
        property int step: 1
        signal stepped
        width: 60; height: 54; radius: 10
        color: area.pressed ? "#c7d9ea" : area.containsMouse ? "#e4eef8" : "#ffffff"
        border.color: area.containsMouse || area.pressed ? "#2f6f9f" : "#97a8b8"
        border.width: area.containsMouse ? 2 : 1
        Text {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: area.pressed ? 1 : -1
            text: sb.label
            font.pixelSize: 32; font.bold: true; color: "#1d2733"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: { sb.stepped(); repeat.interval = 450; repeat.start() }
            onReleased: repeat.stop()
            onCanceled: repeat.stop()
        }
        Timer {
            id: repeat
            repeat: true
            onTriggered: { interval = 70; sb.stepped() }
        }
    }

    StepButton {
        objectName: "btnMoins"
        x: 30; y: 398
        label: "−"
        onStepped: root.setWatts(root.watts - 1)
    }
    StepButton {
        objectName: "btnPlus"
        x: 810; y: 398
        label: "+"
        onStepped: root.setWatts(root.watts + 1)
    }

    Item {
        id: slider
        objectName: "powerSlider"
        x: 110; y: 398; width: 680; height: 54
        readonly property real knob: 32
        readonly property real span: width - knob
        function wattsAt(px) { return (px - knob / 2) / span * 100 }

        Rectangle {
            x: slider.knob / 2 - 5; y: slider.height / 2 - 6
            width: slider.span + 10; height: 12; radius: 6
            color: "#d3dbe3"; border.color: "#a6b4c1"; border.width: 1
        }
        Rectangle {
            x: slider.knob / 2 - 5; y: slider.height / 2 - 6
            width: slider.span * root.watts / 100 + 10; height: 12; radius: 6
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#f0a23a" }
                GradientStop { position: 1.0; color: "#d3262b" }
            }
        }
        Rectangle {
            x: slider.span * root.watts / 100
            y: (slider.height - height) / 2
            width: slider.knob; height: slider.knob; radius: slider.knob / 2
            color: drag.pressed ? "#d6e5f2" : "#ffffff"
            border.color: "#2f6f9f"
            border.width: drag.containsMouse || drag.pressed ? 4 : 3
        }
        MouseArea {
            id: drag
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            cursorShape: Qt.PointingHandCursor
            onPressed: (mouse) => root.setWatts(slider.wattsAt(mouse.x))
            onPositionChanged: (mouse) => { if (pressed) root.setWatts(slider.wattsAt(mouse.x)) }
        }
    }
    Repeater {
        model: [0, 25, 50, 75, 100]
        Text {
            width: 80
            x: slider.x + slider.knob / 2 + slider.span * modelData / 100 - width / 2
            y: 456
            horizontalAlignment: Text.AlignHCenter
            text: modelData + " W"
            font.pixelSize: 16; color: "#4a5866"
        }
    }
}
