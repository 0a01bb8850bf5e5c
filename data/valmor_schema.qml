import QtQuick
import QtQuick.Shapes

Item {
    id: root
    width: 1000
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    readonly property color ink: "#1d2733"
    readonly property color noci: "#c0392b"
    readonly property color warm: "#e67e22"
    readonly property color central: "#8e2c48"
    readonly property color cortexTone: "#4f86c6"
    // The kinds of fibre differ by their dashes as well as by their colour (in line widths):
    // nociceptors solid, the warm fibre dashed, the central relay in dashes and dots.
    readonly property var warmDashes: [2, 1.6]
    readonly property var centralDashes: [4, 1.2, 0.8, 1.2]

    // coronal section of the brain: wavy cortex around (cx, cy), fissure at the top
    readonly property real bx: 780
    readonly property real by: 212
    function brainRadius(t, rx, ry, gyri) {
        var r = 1 + gyri * (Math.sin(15 * t) + 0.45 * Math.sin(26 * t + 1.3))
        function dip(c, w, depth) { var d = t - c; return 1 - depth * Math.exp(-(d * d) / w) }
        r *= dip(-Math.PI / 2, 0.004, 0.3)             // longitudinal fissure
        r *= dip(0.42, 0.006, 0.16) * dip(Math.PI - 0.42, 0.006, 0.16)   // lateral sulci
        r *= dip(Math.PI / 2, 0.05, 0.12)              // base, around the brainstem
        return [bx + rx * r * Math.cos(t), by + ry * r * Math.sin(t) * (Math.sin(t) > 0 ? 0.92 : 1)]
    }
    function brainPath(rx, ry, gyri, t0, t1) {
        var n = 220, s = ""
        for (var i = 0; i <= n; ++i) {
            var p = brainRadius(t0 + (t1 - t0) * i / n, rx, ry, gyri)
            s += (i === 0 ? "M " : " L ") + p[0].toFixed(1) + " " + p[1].toFixed(1)
        }
        return s
    }
    function band(t0, t1) {
        var outer = brainPath(170, 114, 0.03, t0, t1)
        var n = 60, s = ""
        for (var i = n; i >= 0; --i) {
            var p = brainRadius(t0 + (t1 - t0) * i / n, 144, 92, 0.036)
            s += " L " + p[0].toFixed(1) + " " + p[1].toFixed(1)
        }
        return outer + s + " Z"
    }
    function arrow(x, y, angleDeg, size) {
        var a = angleDeg * Math.PI / 180, s = size
        var c = Math.cos(a), n = Math.sin(a)
        function pt(u, v) { return (x + u * c - v * n).toFixed(1) + " " + (y + u * n + v * c).toFixed(1) }
        return "M " + pt(s, 0) + " L " + pt(-s, 0.7 * s) + " L " + pt(-s, -0.7 * s) + " Z"
    }

    Rectangle { anchors.fill: parent; color: "#f6f4ef" }

    TitleBand { title: qsTr("De la peau au cerveau\u00a0: le trajet du message nerveux") }

    // skin, cut open
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#c79a82"; strokeWidth: 1.5
            fillColor: "#f6dccb"
            PathSvg { path: "M 200 232 L 440 232 L 440 460 L 200 460 Z" }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: "#dba584"
            PathSvg {
                path: "M 200 232 L 440 232 L 440 266 C 430 276 420 262 410 272 C 400 282 390 264 380 274 "
                    + "C 370 284 360 264 350 274 C 340 284 330 264 320 274 C 310 284 300 264 290 274 "
                    + "C 280 284 270 264 260 274 C 250 284 240 264 230 274 C 220 284 210 264 200 272 Z"
            }
        }
        ShapePath {
            strokeColor: "#a76f52"; strokeWidth: 2; fillColor: "transparent"
            PathSvg { path: "M 200 232 L 440 232" }
        }
    }

    // heat coming onto the skin
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#e2572c"; strokeWidth: 3; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 300 150 C 292 162 308 174 300 186 C 292 198 308 206 300 214 "
                    + "M 350 150 C 342 162 358 174 350 186 C 342 198 358 206 350 214 "
                    + "M 400 150 C 392 162 408 174 400 186 C 392 198 408 206 400 214"
            }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#e2572c"
            PathSvg { path: root.arrow(300, 220, 90, 8) + " " + root.arrow(350, 220, 90, 8) + " " + root.arrow(400, 220, 90, 8) }
        }
    }
    Text {
        x: 208; y: 170
        text: qsTr("chaleur")
        color: "#b5401c"
        font.pixelSize: 16; font.bold: true; wrapMode: Text.WordWrap
    }

    // nerve sheath between the skin and the ganglion
    Rectangle {
        x: 436; y: 410; width: 140; height: 40; radius: 20
        color: "#efe3c6"; border.color: "#cdb98f"; border.width: 1
    }

    // fibres: warm receptor (C), nociceptor Aδ (myelinated), nociceptor C
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#e8c766"; strokeWidth: 9; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: [2.4, 0.8]
            PathSvg { path: "M 330 300 C 330 380 340 420 400 420 L 590 424" }
        }
        ShapePath {
            strokeColor: root.warm; strokeWidth: 2.5; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: root.warmDashes
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 255 302 C 255 380 270 440 330 440 L 590 436 "
                    + "M 255 302 L 244 288 M 255 302 L 256 284 M 255 302 L 268 290"
            }
        }
        ShapePath {
            strokeColor: root.noci; strokeWidth: 2.5; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 330 280 C 330 380 340 420 400 420 L 590 424 "
                    + "M 330 280 L 318 250 M 330 280 L 332 244 M 330 280 L 346 252 "
                    + "M 390 282 C 392 380 400 430 440 430 L 590 430 "
                    + "M 390 282 L 376 248 M 390 282 L 392 242 M 390 282 L 406 250 M 390 282 L 414 262"
            }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.noci
            PathSvg { path: root.arrow(470, 424, 0, 7) }
        }
    }

    // dorsal root ganglion and dorsal root
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#cdb98f"; strokeWidth: 16; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 620 430 C 660 430 690 436 716 452" }
        }
        ShapePath {
            strokeColor: "#efe3c6"; strokeWidth: 13; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 620 430 C 660 430 690 436 716 452" }
        }
    }
    Rectangle {
        x: 566; y: 406; width: 72; height: 48; radius: 24
        color: "#f2d9a6"; border.color: "#b99556"; border.width: 1.5
    }

    // spinal cord, cross-section (dorsal side up)
    Shape {
        id: cord
        x: 660; y: 436
        antialiasing: true
        ShapePath {
            strokeColor: "#b7a998"; strokeWidth: 1.5; fillColor: "#f5f0e8"
            PathSvg { path: "M 0 85 C 0 30 55 0 112 2 L 120 12 L 128 2 C 185 0 240 30 240 85 C 240 140 185 170 128 168 L 120 156 L 112 168 C 55 170 0 140 0 85 Z" }
        }
        ShapePath {
            strokeColor: "#b49c89"; strokeWidth: 1; fillColor: "#dcc7b8"
            PathSvg {
                path: "M 120 70 C 105 70 95 62 88 48 C 82 36 72 26 62 22 C 56 20 54 28 60 34 "
                    + "C 70 46 76 60 76 74 C 70 84 56 92 52 108 C 50 122 62 132 78 128 "
                    + "C 94 124 104 110 120 104 "
                    + "C 136 110 146 124 162 128 C 178 132 190 122 188 108 C 184 92 170 84 164 74 "
                    + "C 164 60 170 46 180 34 C 186 28 184 20 178 22 C 168 26 158 36 152 48 "
                    + "C 145 62 135 70 120 70 Z"
            }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#9c8877"
            PathSvg { path: "M 117 87 A 3 3 0 1 1 123 87 A 3 3 0 1 1 117 87 Z" }
        }
    }

    // afferents through the ganglion into the dorsal horn
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: root.noci; strokeWidth: 2.5; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 590 424 L 620 427 C 660 428 690 436 712 452 C 722 460 726 466 728 470 "
                    + "M 590 430 L 620 431 M 600 424 L 600 416 M 606 430 L 608 420"
            }
        }
        ShapePath {
            strokeColor: root.warm; strokeWidth: 2.5; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: root.warmDashes
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 590 436 L 620 434 C 660 436 686 444 706 458 C 716 466 722 472 724 476 M 612 436 L 616 444" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.noci
            PathSvg { path: "M 594 416 A 6 6 0 1 1 606 416 A 6 6 0 1 1 594 416 Z M 602 420 A 6 6 0 1 1 614 420 A 6 6 0 1 1 602 420 Z" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.warm
            PathSvg { path: "M 610 446 A 6 6 0 1 1 622 446 A 6 6 0 1 1 610 446 Z" }
        }
        // second neuron: dorsal horn, across the midline, up the opposite side
        ShapePath {
            strokeColor: root.central; strokeWidth: 3.5; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: root.centralDashes
            capStyle: ShapePath.RoundCap
            PathSvg {
                path: "M 738 484 C 750 510 770 528 790 534 C 820 542 850 548 872 544 "
                    + "C 862 548 884 520 874 490 C 866 462 858 446 850 430 "
                    + "C 836 392 806 380 803 340 L 802 246"
            }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.central
            PathSvg {
                path: "M 730 482 A 8 8 0 1 1 746 482 A 8 8 0 1 1 730 482 Z "
                    + root.arrow(823, 386, -129, 8)
            }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#1d2733"
            PathSvg { path: "M 725 472 A 3.5 3.5 0 1 1 732 472 A 3.5 3.5 0 1 1 725 472 Z" }
        }
    }

    // brain, coronal section
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#b98f86"; strokeWidth: 1.5; fillColor: "#ecc9c1"
            PathSvg { path: "M 786 296 L 786 350 C 786 356 818 356 818 350 L 818 296 Z" }
        }
        ShapePath {
            strokeColor: "#b98f86"; strokeWidth: 1.5; fillColor: "#e7c2b9"
            PathSvg { path: root.brainPath(170, 114, 0.03, 0, 2 * Math.PI) + " Z" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: "#f7ede7"
            PathSvg { path: root.brainPath(144, 92, 0.036, 0, 2 * Math.PI) + " Z" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.cortexTone
            PathSvg { path: root.band(-1.25, -0.55) }
        }
        ShapePath {
            strokeColor: "#b98f86"; strokeWidth: 1.5; fillColor: "transparent"
            PathSvg { path: "M 780 110 L 780 176" }
        }
        // ventricles
        ShapePath {
            strokeWidth: -1; fillColor: "#c9a9a3"
            PathSvg { path: "M 776 186 C 760 186 746 196 744 210 C 758 206 770 204 777 210 Z M 784 186 C 800 186 814 196 816 210 C 802 206 790 204 783 210 Z" }
        }
        // thalami
        ShapePath {
            strokeColor: "#a9756e"; strokeWidth: 1.5; fillColor: "#d8a39a"
            PathSvg { path: "M 742 236 A 19 15 0 1 1 780 236 A 19 15 0 1 1 742 236 Z M 781 236 A 19 15 0 1 1 819 236 A 19 15 0 1 1 781 236 Z" }
        }
        // end of the spinothalamic tract, up the brainstem to the thalamus
        ShapePath {
            strokeColor: root.central; strokeWidth: 3.5; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: root.centralDashes
            PathSvg { path: "M 803 356 L 802 240" }
        }
        // third neuron: thalamus to the somatosensory cortex
        ShapePath {
            strokeColor: root.central; strokeWidth: 3.5; fillColor: "transparent"
            strokeStyle: ShapePath.DashLine; dashPattern: root.centralDashes
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 804 236 C 840 220 870 190 880 140" }
        }
        ShapePath {
            strokeWidth: -1; fillColor: root.central
            PathSvg {
                path: "M 796 236 A 8 8 0 1 1 812 236 A 8 8 0 1 1 796 236 Z " + root.arrow(881, 136, -80, 9)
            }
        }
    }

    // recording microelectrode in the nerve
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#2b333c"; strokeWidth: 5; fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathSvg { path: "M 492 146 L 498 402" }
        }
        ShapePath {
            strokeColor: "#7b8791"; strokeWidth: 2; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: "M 498 400 L 499 428" }
        }
    }

    // labels and leaders
    Shape {
        antialiasing: true
        ShapePath {
            strokeColor: "#4a5866"; strokeWidth: 1.3; fillColor: "transparent"
            PathSvg {
                path: "M 186 252 L 316 252 "
                    + "M 186 326 L 246 300 "
                    + "M 186 408 L 214 408 "
                    + "M 650 540 L 724 478 "
                    + "M 600 240 L 744 240 "
                    + "M 822 90 L 864 132"
            }
        }
    }
    Text {
        x: 20; y: 240; width: 164
        text: qsTr("terminaisons nerveuses libres (nocicepteur)")
        color: "#a83226"
        font.pixelSize: 16; font.bold: true; wrapMode: Text.WordWrap
    }
    Text {
        x: 20; y: 318; width: 164
        text: qsTr("thermorécepteur du chaud")
        color: "#b9621a"
        font.pixelSize: 16; font.bold: true; wrapMode: Text.WordWrap
    }
    Text {
        x: 20; y: 398; width: 164
        text: qsTr("peau")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 380; y: 78; width: 240
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("microélectrode d'enregistrement (microneurographie)")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 420; y: 462; width: 150
        text: qsTr("fibres Aδ et C")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 530; y: 372
        text: qsTr("ganglion spinal")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 436; y: 528; width: 208
        horizontalAlignment: Text.AlignRight
        text: qsTr("corne dorsale de la moelle épinière")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 752; y: 616; width: 180
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("moelle épinière")
        font.pixelSize: 16; color: "#4a5866"; wrapMode: Text.WordWrap
    }
    Text {
        x: 842; y: 360; width: 150
        text: qsTr("faisceau spinothalamique")
        color: "#7a2540"
        font.pixelSize: 16; font.bold: true; wrapMode: Text.WordWrap
    }
    Text {
        x: 512; y: 228
        text: qsTr("thalamus")
        font.pixelSize: 16; font.bold: true; color: root.ink; wrapMode: Text.WordWrap
    }
    Text {
        x: 640; y: 70
        text: qsTr("cortex somesthésique")
        color: "#2f5f94"
        font.pixelSize: 16; font.bold: true; wrapMode: Text.WordWrap
    }

    // legend: each line drawn as in the schema
    Column {
        x: 20; y: 566
        spacing: 6
        Repeater {
            model: [
                { tone: root.noci, width: 2.5, dashes: [], text: qsTr("fibres des nocicepteurs (Aδ\u00a0: entourées de myéline, C\u00a0: sans myéline)") },
                { tone: root.warm, width: 2.5, dashes: root.warmDashes, text: qsTr("fibre du thermorécepteur du chaud (C)") },
                { tone: root.central, width: 3.5, dashes: root.centralDashes, text: qsTr("neurones qui relaient le message jusqu'au cortex") }
            ]
            Row {
                spacing: 10
                Shape {
                    width: 40; height: 8
                    anchors.verticalCenter: parent.verticalCenter
                    antialiasing: true
                    ShapePath {
                        strokeColor: modelData.tone; strokeWidth: modelData.width; fillColor: "transparent"
                        strokeStyle: modelData.dashes.length > 0 ? ShapePath.DashLine : ShapePath.SolidLine
                        dashPattern: modelData.dashes.length > 0 ? modelData.dashes : [1, 0]
                        PathSvg { path: "M 0 4 L 40 4" }
                    }
                }
                Text { text: modelData.text; font.pixelSize: 15; color: root.ink }
            }
        }
    }

    NociButton {
        objectName: "btnShowphoto"
        x: 40; y: 662
        label: qsTr("Voir l'illustration")
        onActivated: root.fsCommand("showphoto", "")
    }
    NociButton {
        objectName: "btnRetour"
        x: 960 - width; y: 662
        label: qsTr("Retour")
        primary: true
        onActivated: root.fsCommand("quitter", "")
    }
}
