import QtQuick
import QtQuick.Shapes

Item {
    id: root
    width: 1000
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    readonly property color ink: "#1d2733"

    function digit(bx, by, wb, tx, ty, wt) {
        var dx = tx - bx, dy = ty - by
        var l = Math.sqrt(dx * dx + dy * dy)
        var ux = -dy / l, uy = dx / l
        return "M " + (bx + ux * wb) + " " + (by + uy * wb)
             + " L " + (tx + ux * wt) + " " + (ty + uy * wt)
             + " A " + wt + " " + wt + " 0 0 0 " + (tx - ux * wt) + " " + (ty - uy * wt)
             + " L " + (bx - ux * wb) + " " + (by - uy * wb) + " Z"
    }
    readonly property var skinPaths: [
        "M 20 100 C 130 96 260 104 360 118 C 410 126 450 131 486 132 L 486 215 "
            + "C 450 217 410 221 360 227 C 260 239 130 246 20 244 Z",
        "M 470 131 C 508 126 535 117 568 112 C 597 108 621 107 648 108 L 649 232 "
            + "C 612 247 552 241 508 227 C 492 222 480 219 470 216 Z",
        digit(645, 124, 14.4, 741, 114, 11.4),
        digit(648, 156, 15.6, 758, 153, 12),
        digit(648, 189, 15, 750, 195, 11.4),
        digit(643, 220, 13.2, 717, 232, 10.2),
        digit(559, 141, 24, 652, 78, 13.2)
    ]

    // a train of spikes on a slightly noisy baseline, fixed once for all
    readonly property string trace: {
        var seed = 7
        function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
        var spikes = [18, 52, 64, 73, 112, 158, 170, 179, 186, 226, 250]
        var s = "M 0 " + 92, k = 0
        for (var x = 1; x <= 270; ++x) {
            if (k < spikes.length && x === spikes[k]) {
                s += " L " + x + " 30 L " + (x + 1.5) + " 112 L " + (x + 3) + " 92"
                x += 3; ++k
            } else {
                s += " L " + x + " " + (92 + (rnd() - 0.5) * 6).toFixed(1)
            }
        }
        return s
    }

    Rectangle { anchors.fill: parent; color: "#f6f4ef" }

    TitleBand { title: qsTr("Un enregistrement chez l'être humain") }

    // the drawn scene
    Rectangle {
        id: scene
        x: 40; y: 76; width: 920; height: 480
        radius: 12
        clip: true
        color: "#e9edf1"
        border.color: "#c5cdd5"; border.width: 1

        Rectangle {
            x: 0; y: 200; width: parent.width; height: parent.height - 200
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#c9d2da" }
                GradientStop { position: 1.0; color: "#b3bfca" }
            }
        }

        // cushion under the forearm
        Rectangle {
            x: 20; y: 306; width: 560; height: 132; radius: 46
            color: "#5f7f9f"
            Rectangle {
                x: 12; y: 6; width: parent.width - 24; height: 46; radius: 23
                color: "#7394b3"
            }
        }

        // forearm, palm up
        Item {
            id: arm
            x: -40; y: 212
            scale: 0.85
            transformOrigin: Item.TopLeft
            Repeater {
                model: root.skinPaths
                Shape {
                    x: 5; y: 9
                    antialiasing: true
                    ShapePath {
                        strokeWidth: -1; fillColor: "#4f6d8b"
                        PathSvg { path: modelData }
                    }
                }
            }
            Repeater {
                model: root.skinPaths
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
            Shape {
                antialiasing: true
                ShapePath {
                    strokeColor: "#b57c5c"; strokeWidth: 1.6; fillColor: "transparent"
                    PathSvg {
                        path: "M 468 136 C 463 157 463 193 468 213 M 478 135 C 474 157 474 193 478 214 "
                            + "M 612 240 C 607 211 614 172 640 143 M 590 115 C 578 153 564 184 552 213 "
                            + "M 585 115 C 552 141 526 175 516 215 "
                            + "M 648 141 L 739 131 M 648 172 L 753 172 M 648 204 L 739 211"
                    }
                }
            }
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
            }
            // thermode on the distal palm, at the base of the middle finger: skin the median nerve
            // serves through the digital branches that pass the recording site at the wrist
            Rectangle {
                x: 594; y: 140; width: 50; height: 40; radius: 9
                border.color: "#2f3943"; border.width: 1
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "#7d8b97" }
                    GradientStop { position: 1.0; color: "#4a5762" }
                }
                Rectangle {
                    x: 6; y: 6; width: parent.width - 12; height: parent.height - 12; radius: 6
                    color: "#98a6b1"
                }
            }
        }

        // cables, leads and electrodes
        Shape {
            antialiasing: true
            ShapePath {
                strokeColor: "#2a323b"; strokeWidth: 5; fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 486 364 C 488 420 500 448 522 490" }
            }
            ShapePath {
                strokeColor: "#4b535c"; strokeWidth: 3; fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 275 275 C 262 200 380 215 446 200" }
            }
            ShapePath {
                strokeColor: "#2e8b57"; strokeWidth: 3; fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 311 243 C 316 214 440 236 480 200" }
            }
            ShapePath {
                strokeColor: "#2a323b"; strokeWidth: 5; fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 580 164 C 620 164 624 150 660 150 M 400 166 L 366 166" }
            }
            ShapePath {
                strokeColor: "#2b333c"; strokeWidth: 2.5; fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathSvg { path: "M 313 251 L 338 341 M 278 283 L 289 325" }
            }
            ShapePath {
                strokeColor: "#2b333c"; strokeWidth: 1.6; fillColor: "transparent"
                strokeStyle: ShapePath.DashLine; dashPattern: [2, 1.5]
                PathSvg { path: "M 338 341 L 346 363 M 289 325 L 293 339" }
            }
            ShapePath {
                strokeWidth: -1; fillColor: "#1f262d"
                PathSvg { path: "M 304 241 L 317 238 L 321 254 L 308 257 Z M 269 273 L 282 270 L 285 285 L 272 288 Z" }
            }
        }

        // loudspeaker
        Rectangle {
            x: 290; y: 130; width: 76; height: 70; radius: 8
            color: "#4a5866"; border.color: "#2f3943"
            Rectangle {
                anchors.centerIn: parent
                width: 50; height: 50; radius: 25
                color: "#2f3943"
                Rectangle { anchors.centerIn: parent; width: 18; height: 18; radius: 9; color: "#6b7b8a" }
            }
        }

        // amplifier
        Rectangle {
            x: 400; y: 130; width: 180; height: 70; radius: 8
            color: "#3b4a59"; border.color: "#26313b"
            Rectangle {
                x: 12; y: 12; width: 64; height: 24; radius: 3
                color: "#15261d"
                Rectangle { x: 6; y: 10; width: 52; height: 4; color: "#5fd58a" }
            }
            Row {
                x: 92; y: 14; spacing: 12
                Repeater {
                    model: 3
                    Rectangle {
                        width: 20; height: 20; radius: 10
                        color: "#c9d2da"; border.color: "#26313b"
                        Rectangle { x: 9; y: 2; width: 2; height: 8; color: "#26313b" }
                    }
                }
            }
            Row {
                x: 40; y: 48; spacing: 22
                Repeater {
                    model: 2
                    Rectangle { width: 12; height: 12; radius: 6; color: "#1a2129"; border.color: "#8d99a5" }
                }
            }
        }

        // oscilloscope
        Rectangle {
            x: 660; y: 22; width: 236; height: 226; radius: 10
            color: "#56646f"; border.color: "#2f3943"
            Rectangle {
                x: 8; y: 10; width: 220; height: 140; radius: 4
                color: "#0f2a1f"
                clip: true
                Repeater {
                    model: 7
                    Rectangle { x: 27.5 * (index + 1); y: 0; width: 1; height: 140; color: "#1f4a36" }
                }
                Repeater {
                    model: 4
                    Rectangle { x: 0; y: 28 * (index + 1); width: 220; height: 1; color: "#1f4a36" }
                }
                Shape {
                    y: 4
                    antialiasing: true
                    transform: Scale { xScale: 220 / 270; yScale: 0.85 }
                    ShapePath {
                        strokeColor: "#7dfc9f"; strokeWidth: 2; fillColor: "transparent"
                        joinStyle: ShapePath.RoundJoin
                        PathSvg { path: root.trace }
                    }
                }
            }
            Row {
                x: 16; y: 162; spacing: 18
                Repeater {
                    model: 5
                    Rectangle {
                        width: 26; height: 26; radius: 13
                        color: "#c9d2da"; border.color: "#26313b"
                        Rectangle { x: 12; y: 3; width: 2; height: 9; color: "#26313b" }
                    }
                }
            }
            Row {
                x: 16; y: 200; spacing: 10
                Repeater {
                    model: 7
                    Rectangle { width: 21; height: 12; radius: 3; color: "#8d99a5" }
                }
            }
        }

        // labels
        Shape {
            antialiasing: true
            ShapePath {
                strokeColor: "#4a5866"; strokeWidth: 1.3; fillColor: "transparent"
                PathSvg { path: "M 346 256 L 331 296 M 232 264 L 281 302 M 540 452 L 508 368" }
            }
        }
        Text {
            x: 346; y: 240
            text: qsTr("microélectrode d'enregistrement")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
        Text {
            x: 40; y: 244
            text: qsTr("électrode de référence")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
        Text {
            x: 536; y: 452
            text: qsTr("thermode")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
        Text {
            x: 390; y: 102; width: 200
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("amplificateur")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
        Text {
            x: 268; y: 102; width: 120
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("haut-parleur")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
        Text {
            x: 660; y: 254; width: 230
            horizontalAlignment: Text.AlignRight
            text: qsTr("oscilloscope")
            font.pixelSize: 16; font.bold: true; color: root.ink
        }
    }

    Text {
        x: 40; y: 568; width: 920
        wrapMode: Text.WordWrap
        font.pixelSize: 16
        color: root.ink
        text: qsTr("<b>Illustration\u00a0: enregistrement microneurographique chez un volontaire.</b> "
            + "Une fine microélectrode de tungstène traverse la peau jusqu'au nerf médian, au poignet. "
            + "La thermode chauffe la peau de la paume, à la base du majeur\u00a0: les messages nerveux "
            + "partis de là passent sous l'électrode en remontant vers la moelle épinière. L'amplificateur "
            + "grossit les signaux d'une seule fibre\u00a0: on les voit sur l'oscilloscope, on les entend "
            + "au haut-parleur.")
        textFormat: Text.StyledText
    }

    NociButton {
        objectName: "btnShowschema"
        x: 40; y: 662
        label: qsTr("Voir le schéma")
        onActivated: root.fsCommand("showschema", "")
    }
    NociButton {
        objectName: "btnRetour"
        x: 960 - width; y: 662
        label: qsTr("Retour")
        primary: true
        onActivated: root.fsCommand("quitter", "")
    }
}
