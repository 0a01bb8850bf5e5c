import QtQuick
import QtQuick.Shapes

Item {
    id: root
    width: 320
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    property string fibre: "fibreII"
    property string echelle: "echelle2"

    readonly property real columnWidth: width - 32

    // One button of the panel, made by the Repeaters below from an entry of their model:
    // name, label, command; group "fibre" or "echelle" for a radio button (marked while the
    // panel's fibre or timebase is its command); icon "play", "pause" or "stop"; tone; half
    // for the timebase's two columns.
    Component {
        id: bouton
        Rectangle {
            id: b
            objectName: modelData.name
            readonly property string group: modelData.group || ""
            readonly property bool selectable: group !== ""
            readonly property bool selected: group === "fibre" ? root.fibre === modelData.command
                                           : group === "echelle" ? root.echelle === modelData.command : false
            readonly property color tone: modelData.tone || "#2f6f9f"
            readonly property string icon: modelData.icon || ""
            width: modelData.half ? (root.columnWidth - 8) / 2 : root.columnWidth
            height: 46
            radius: 8
            color: selected ? (area.pressed ? Qt.darker(tone, 1.25) : area.containsMouse ? Qt.lighter(tone, 1.15) : tone)
                            : (area.pressed ? "#c9dbeb" : area.containsMouse ? "#e6f0f9" : "#ffffff")
            border.color: selected || area.containsMouse || area.pressed ? tone : "#a3b3c3"
            border.width: area.containsMouse && !selected ? 2 : 1

            Item {
                anchors.fill: parent
                anchors.topMargin: area.pressed ? 2 : 0

                // radio mark for the fibre and the timebase
                Rectangle {
                    visible: b.selectable
                    x: 12; anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 18; radius: 9
                    color: "transparent"
                    border.color: b.selected ? "#ffffff" : "#7d8fa1"; border.width: 2
                    Rectangle {
                        anchors.centerIn: parent
                        width: 8; height: 8; radius: 4
                        color: "#ffffff"
                        visible: b.selected
                    }
                }
                // record icons: play, pause, stop
                Item {
                    visible: b.icon !== ""
                    x: 14; width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    Shape {
                        visible: b.icon === "play"
                        anchors.fill: parent
                        antialiasing: true
                        ShapePath {
                            strokeWidth: -1; fillColor: b.tone
                            PathSvg { path: "M 2 0 L 17 9 L 2 18 Z" }
                        }
                    }
                    Row {
                        visible: b.icon === "pause"
                        x: 2; spacing: 5
                        Rectangle { width: 5; height: 18; color: b.tone }
                        Rectangle { width: 5; height: 18; color: b.tone }
                    }
                    Rectangle {
                        visible: b.icon === "stop"
                        x: 1; y: 1; width: 16; height: 16; radius: 2
                        color: b.tone
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: b.selectable || b.icon !== "" ? 42 : 0
                    width: b.selectable || b.icon !== "" ? parent.width - x - 8 : parent.width
                    horizontalAlignment: b.selectable || b.icon !== "" ? Text.AlignLeft : Text.AlignHCenter
                    text: modelData.label
                    font.pixelSize: 16
                    font.bold: b.selected
                    color: b.selected ? "#ffffff" : "#1d2733"
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (b.group === "fibre")
                        root.fibre = modelData.command
                    else if (b.group === "echelle")
                        root.echelle = modelData.command
                    root.fsCommand(modelData.command, "")
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#eef2f6" }
            GradientStop { position: 1.0; color: "#e1e7ee" }
        }
    }
    Rectangle {
        x: parent.width - 1; width: 1; height: parent.height
        color: "#b7c3cf"
    }

    Column {
        x: 16; y: 14
        width: root.columnWidth
        spacing: 8

        Text {
            text: "Microélectrodes"
            font.pixelSize: 15; font.bold: true; color: "#2a4d6e"
            leftPadding: 2
        }
        Repeater {
            model: [
                { name: "btnFibreII", label: "fibre nociceptive", command: "fibreII", group: "fibre" },
                { name: "btnFibreIa", label: "fibre somesthésique", command: "fibreIa", group: "fibre" }
            ]
            delegate: bouton
        }

        Item { width: 1; height: 8 }
        Text {
            text: "Enregistrement"
            font.pixelSize: 15; font.bold: true; color: "#2a4d6e"
            leftPadding: 2
        }
        Repeater {
            model: [
                { name: "btnStartrecord", label: "Démarrer", command: "startrecord", icon: "play", tone: "#2e8b57" },
                { name: "btnPauserecord", label: "Pause / Reprendre", command: "pauserecord", icon: "pause", tone: "#c07a12" },
                { name: "btnStoprecord", label: "Arrêter", command: "stoprecord", icon: "stop", tone: "#c0392b" }
            ]
            delegate: bouton
        }

        Item { width: 1; height: 8 }
        Text {
            text: "Échelle temporelle"
            font.pixelSize: 15; font.bold: true; color: "#2a4d6e"
            leftPadding: 2
        }
        Grid {
            columns: 2
            spacing: 8
            Repeater {
                model: [
                    { name: "btnEchelle1", label: "Étroite", command: "echelle1", group: "echelle", half: true },
                    { name: "btnEchelle2", label: "Normale", command: "echelle2", group: "echelle", half: true },
                    { name: "btnEchelle3", label: "Large", command: "echelle3", group: "echelle", half: true },
                    { name: "btnEchelle4", label: "Très large", command: "echelle4", group: "echelle", half: true }
                ]
                delegate: bouton
            }
        }

        Item { width: 1; height: 10 }
        Rectangle { width: parent.width; height: 1; color: "#b7c3cf" }
        Item { width: 1; height: 6 }
        Repeater {
            model: [
                { name: "btnAide", label: "Aide", command: "aide" },
                { name: "btnLimites", label: "Limites du modèle", command: "limites" },
                { name: "btnQuitter", label: "Quitter", command: "quitter", tone: "#c0392b" }
            ]
            delegate: bouton
        }
    }
}
