#include "app/formnoci.h"

#include "app/mainmenutable.h"

#include "model/heating.h"
#include "model/layout.h"
#include "model/wholenumber.h"
#include "movies/guard.h"
#include "movies/viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <array>
#include <string_view>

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
          screens, [this] { redrawScreens(); }, [this] { Tampon1Click(this); })
{
    subscribe(&m_plotView);
    subscribe(&m_logView);
    subscribe(&m_soundView);

    setObjectName(QStringLiteral("FormNoci"));
    setWindowTitle(QStringLiteral("Modèle pour la nociception"));

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    m_menuBinding = std::make_unique<MenuBinding>(
        menuBar(), MainMenu1, [this](const char *name) { runMenuItem(QString::fromLatin1(name)); });
    MainMenu1.onChange = [this] { m_menuBinding->sync(); };
    m_soundView.attach(MainMenu1, m_menuBinding->action(kSoundItem));

    clientArea = new ClientArea(screens, this);
    setCentralWidget(clientArea);
    Panel1 = makePanel(QStringLiteral("Panel1"), clientArea);
    FlashXP = makePlayer(QStringLiteral("FlashXP"), Panel1);
    Panel2 = makePanel(QStringLiteral("Panel2"), clientArea);
    FlashMenu = makePlayer(QStringLiteral("FlashMenu"), Panel2);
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
    QRegion region;
    for (const Screen *s : screens.all())
        region += s->bounds();
    clientArea->repaint(region);
}

void TFormNoci::Obtenirdelaide1Click(QObject *)
{
    openViewer(QStringLiteral("aide.qml"));
}

void TFormNoci::limites1Click(QObject *)
{
    openViewer(QStringLiteral("limites.qml"));
}

void TFormNoci::Son1Click(QObject *)
{
    m_soundView.toggle();
}

void TFormNoci::openViewer(const QString &movieFile)
{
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
    if (const MenuItem *item = menuItemForCommand(command))
        item->handler(*this);
}

bool TFormNoci::runMenuItem(const QString &name)
{
    const auto index = MainMenu1.indexOf(name);
    if (index < 0)
        return false;
    const MenuItem &item = MainMenu1.table()[static_cast<std::size_t>(index)];
    if (!item.handler)
        return false;
    guarded([&] { item.handler(*this); });
    return true;
}

} // namespace noci
