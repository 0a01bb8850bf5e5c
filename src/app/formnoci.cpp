#include "app/formnoci.h"

#include "model/heating.h"
#include "model/layout.h"
#include "model/wholenumber.h"
#include "movies/guard.h"
#include "movies/viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QScreen>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace noci {
namespace {

QFrame *makePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

MoviePlayer *makePlayer(const QString &name, QFrame *panel)
{
    auto *player = new MoviePlayer(name, panel);
    panel->layout()->addWidget(player);
    return player;
}

void place(QWidget *widget, const Rect &r)
{
    widget->setGeometry(r.left, r.top, r.width, r.height);
}

} // namespace

TFormNoci::TFormNoci(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint)
    , MainMenu1(mainMenuTable())
    , m_plotView(
          screens, [this] { redrawScreens(); }, [this](const QRect &area) { clientArea->repaint(area); })
{
    subscribe(&m_plotView);
    subscribe(&m_logView);

    setObjectName(QStringLiteral("FormNoci"));
    setWindowTitle(QStringLiteral("Modèle pour la nociception"));

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    m_menuBinding = std::make_unique<MenuBinding>(
        menuBar(), MainMenu1, [this](const char *name) { runMenuItem(QString::fromLatin1(name)); });
    MainMenu1.onChange = [this] { m_menuBinding->sync(); };

    clientArea = new ClientArea(screens, this);
    setCentralWidget(clientArea);
    Panel1 = makePanel(QStringLiteral("Panel1"), clientArea);
    FlashXP = makePlayer(QStringLiteral("FlashXP"), Panel1);
    Panel2 = makePanel(QStringLiteral("Panel2"), clientArea);
    FlashMenu = makePlayer(QStringLiteral("FlashMenu"), Panel2);
    // The two movies start loading on the engine's loader thread while the window is built;
    // the activation then finds them loaded.
    for (const char *file : { "/menu_panel2.qml", "/avantbras.qml" }) {
        const QString path = QDir::currentPath() + QLatin1String(file);
        if (QFileInfo(path).isFile())
            m_preloads.push_back(std::make_unique<QQmlComponent>(
                FlashXP->engine(), QUrl::fromLocalFile(path), QQmlComponent::Asynchronous));
    }
    connect(FlashMenu, &MoviePlayer::OnFSCommand, this, [this](const QString &command, const QString &args) {
        guarded([&] { FlashMenuFSCommand(this, command, args); });
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(kTickIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TFormNoci::runTick);
    Timer1->start();

    m_shortcuts = new ShortcutDispatcher(
        this, MainMenu1, [this](const char *name) { runMenuItem(QString::fromLatin1(name)); });

    setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    show();
}

TFormNoci::~TFormNoci() = default;

bool TFormNoci::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ensureActivated();
    return QMainWindow::event(event);
}

void TFormNoci::ensureActivated()
{
    if (m_activated)
        return;
    m_activated = true;
    guarded([this] { FormActivate(this); });
}

void TFormNoci::FormActivate(QObject *)
{
    WorkDir = QDir::currentPath();
    simulation.setSweepStep(kStepNormale);

    if (layout())
        layout()->activate();
    const QSize client = clientArea->size();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const MainLayout l = layoutMainWindow(client.width(), client.height(), screenWidth);
    place(Panel1, l.Panel1);
    place(Panel2, l.Panel2);
    ImageOscilloE.setBounds(l.ImageOscilloE);
    ImageOscilloT.setBounds(l.ImageOscilloT);
    ImageOscilloN.setBounds(l.ImageOscilloN);
    simulation.setSweepGeometry(ImageOscilloE.width(), ImageOscilloE.height());

    simulation.stop();
    Reset1Click(this);

    FlashMenu->setMovie(WorkDir + QStringLiteral("/menu_panel2.qml"));
    FlashMenu->Play();
    FlashMenu->takeFocus();

    FlashXP->setMovie(WorkDir + QStringLiteral("/avantbras.qml"));
    FlashXP->Play();
    FlashXP->takeFocus();

    m_preloads.clear();
    Charger1Click(this);
}

void TFormNoci::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(this); });
    event->accept();
    emit closed();
}

void TFormNoci::FormClose(QObject *)
{
    resize(50, 50);
}

void TFormNoci::Quitter1Click(QObject *)
{
    close();
}

void TFormNoci::Charger1Click(QObject *)
{
    loadCurves(QFile::encodeName(WorkDir).toStdString(), simulation.unoci.NociceptiveCurve,
        simulation.unoci.SomatosensoryCurve);
}

void TFormNoci::runTick()
{
    try {
        Timer1Timer(this);
        m_tickError.reset();
        // For the whole-process measurements: the tick count once a second of ticks.
        static const bool logTicks = qEnvironmentVariableIsSet("NOCI_TICK_LOG");
        if (logTicks && simulation.ticks() % 10 == 0)
            std::fprintf(stderr, "NOCI_TICKS %llu %lld\n",
                static_cast<unsigned long long>(simulation.ticks()),
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    } catch (...) {
        // A failure that repeats at every tick is shown once, not ten times a second, and not
        // over another message still open: then a later tick shows it.
        const QString text = errorText(std::current_exception());
        if (m_tickError != text && !errorBeingShown()) {
            m_tickError = text;
            reportEscapedError(text);
        }
    }
}

void TFormNoci::Timer1Timer(QObject *)
{
    const std::string temperature = FlashXP->GetVariable(QStringLiteral("temperature")).toStdString();
    const std::string power = FlashXP->GetVariable(QStringLiteral("puissance")).toStdString();
    const TickResult tick = simulation.tick(temperature, power);
    FlashXP->SetVariable(QStringLiteral("temperature"), QString::number(tick.Temperature));
    for (TickView *view : m_views)
        view->onTick(tick);
}

void TFormNoci::unsubscribe(TickView *view)
{
    std::erase(m_views, view);
}

void TFormNoci::notifyStateChanged()
{
    for (TickView *view : m_views)
        view->onStateChanged(simulation);
}

void TFormNoci::Demarrer1Click(QObject *)
{
    simulation.start();
    Reset1Click(this);
}

void TFormNoci::stop1Click(QObject *)
{
    simulation.stop();
    Reset1Click(this);
}

void TFormNoci::Reprendrelenregistrement1Click(QObject *)
{
    simulation.togglePause();
    notifyStateChanged();
    Tampon1Click(this);
}

void TFormNoci::Reset1Click(QObject *)
{
    EffacerEcran1Click(this);
}

void TFormNoci::tlarge1Click(QObject *)
{
    MainMenu1.setChecked(u"tlarge1", true);
    simulation.setSweepStep(kStepTresLarge);
    EffacerEcran1Click(this);
}

void TFormNoci::Large1Click(QObject *)
{
    MainMenu1.setChecked(u"Large1", true);
    simulation.setSweepStep(kStepLarge);
    EffacerEcran1Click(this);
}

void TFormNoci::Normale1Click(QObject *)
{
    MainMenu1.setChecked(u"Normale1", true);
    simulation.setSweepStep(kStepNormale);
    EffacerEcran1Click(this);
}

void TFormNoci::Etroite1Click(QObject *)
{
    MainMenu1.setChecked(u"Etroite1", true);
    simulation.setSweepStep(kStepEtroite);
    EffacerEcran1Click(this);
}

void TFormNoci::fibreIaClick(QObject *)
{
    MainMenu1.setChecked(u"fibreIa", true);
    simulation.setFibre(Fibre::Somatosensory);
    Reset1Click(this);
}

void TFormNoci::fibreIIClick(QObject *)
{
    MainMenu1.setChecked(u"fibreII", true);
    simulation.setFibre(Fibre::Nociceptive);
    Reset1Click(this);
}

void TFormNoci::blanc1Click(QObject *)
{
    MainMenu1.setChecked(u"blanc1", true);
    MainMenu1.setChecked(u"noir1", false);
    Reset1Click(this);
}

void TFormNoci::noir1Click(QObject *)
{
    MainMenu1.setChecked(u"blanc1", false);
    MainMenu1.setChecked(u"noir1", true);
}

void TFormNoci::EffacerEcran1Click(QObject *)
{
    simulation.clearSweep();
    redrawScreens();
    notifyStateChanged();
}

// The clear's drawing and its copy to the window, without the sweep's reset.
void TFormNoci::redrawScreens()
{
    clearScreens(screens, clearStyle(), simulation.sweepStep());
    Tampon1Click(this);
}

ClearStyle TFormNoci::clearStyle() const
{
    // The clear reads the marks: noir1 alone for the colours, the checked fibre for the title.
    return { MainMenu1.checked(u"noir1") ? ColourScheme::Black : ColourScheme::White,
        MainMenu1.checked(u"fibreIa") ? Fibre::Somatosensory : Fibre::Nociceptive };
}

void TFormNoci::Tampon1Click(QObject *)
{
    // One rectangle: with a region of three, Qt splits the copy over its thread pool.
    clientArea->repaint(screensArea(screens));
}

void TFormNoci::Obtenirdelaide1Click(QObject *)
{
    openViewer(QStringLiteral("aide.qml"));
}

void TFormNoci::limites1Click(QObject *)
{
    openViewer(QStringLiteral("limites.qml"));
}

void TFormNoci::openViewer(const QString &movieFile)
{
    if (!FormSchema && m_makeViewer)
        std::exchange(m_makeViewer, nullptr)();
    if (!FormSchema)
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    FormSchema->MovieFile = movieFile;
    FormSchema->ShowModal();
    activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    Tampon1Click(this);
}

void TFormNoci::FlashMenuFSCommand(QObject *, const QString &command, const QString &)
{
    using Handler = void (TFormNoci::*)(QObject *);
    struct Command {
        QStringView text;
        Handler handler;
    };
    static const std::array<Command, 12> commands { {
        { u"fibreIa", &TFormNoci::fibreIaClick },
        { u"fibreII", &TFormNoci::fibreIIClick },
        { u"echelle1", &TFormNoci::Etroite1Click },
        { u"echelle2", &TFormNoci::Normale1Click },
        { u"echelle3", &TFormNoci::Large1Click },
        { u"echelle4", &TFormNoci::tlarge1Click },
        { u"stoprecord", &TFormNoci::stop1Click },
        { u"startrecord", &TFormNoci::Demarrer1Click },
        { u"pauserecord", &TFormNoci::Reprendrelenregistrement1Click },
        { u"quitter", &TFormNoci::Quitter1Click },
        { u"limites", &TFormNoci::limites1Click },
        { u"aide", &TFormNoci::Obtenirdelaide1Click },
    } };
    for (const Command &c : commands) {
        if (command == c.text)
            (this->*c.handler)(this);
    }
}

bool TFormNoci::runMenuItem(const QString &name)
{
    using Handler = void (TFormNoci::*)(QObject *);
    struct Item {
        QStringView name;
        Handler handler;
    };
    static const std::array<Item, 18> items { {
        { u"Charger1", &TFormNoci::Charger1Click },
        { u"Quitter1", &TFormNoci::Quitter1Click },
        { u"fibreIa", &TFormNoci::fibreIaClick },
        { u"fibreII", &TFormNoci::fibreIIClick },
        { u"Reset1", &TFormNoci::Reset1Click },
        { u"EffacerEcran1", &TFormNoci::EffacerEcran1Click },
        { u"blanc1", &TFormNoci::blanc1Click },
        { u"noir1", &TFormNoci::noir1Click },
        { u"tlarge1", &TFormNoci::tlarge1Click },
        { u"Large1", &TFormNoci::Large1Click },
        { u"Normale1", &TFormNoci::Normale1Click },
        { u"Etroite1", &TFormNoci::Etroite1Click },
        { u"Tampon1", &TFormNoci::Tampon1Click },
        { u"Demarrer1", &TFormNoci::Demarrer1Click },
        { u"stop1", &TFormNoci::stop1Click },
        { u"Reprendrelenregistrement1", &TFormNoci::Reprendrelenregistrement1Click },
        { u"Obtenirdelaide1", &TFormNoci::Obtenirdelaide1Click },
        { u"limites1", &TFormNoci::limites1Click },
    } };
    for (const Item &item : items) {
        if (name == item.name) {
            guarded([&] { (this->*item.handler)(this); });
            return true;
        }
    }
    return false;
}

} // namespace noci
