// The game's menu: what it holds, what each entry does, and how the options travel
// between settings.dat, the ticks and the running objects.
#include "app/Game.h"

namespace {

// Command numbers of the entries.
enum MenuId : std::int32_t {
    FileMenu = 0,
    Quit = 1,
    ConfigMenu = 2,
    MuteSfx = 3,
    MuteMusic = 4,
    CpuComaMode = 5,
    SpeedMenu = 6,
    Slow = 7,
    Normal = 8,
    Steroids = 9,
    BloodyGore = 10,
    FullScreenItem = 11,
};

constexpr std::int32_t kSpeedGroup = 1;
constexpr std::int32_t kExitIcon = 0;

}  // namespace

void Game::buildMenu() {
    menuBar = std::make_unique<MenuBar>(backBuffer, crisp(), loader.get());
    menuBar->addIcon("gfx\\menuicons\\exit.bmp");

    MenuItem* file = menuBar->addMenu("File", FileMenu, false, 0);
    file->addItem("Quit", Quit, false, 0, kExitIcon);
    MenuItem* config = menuBar->addMenu("Config", ConfigMenu, false, 0);
    config->addItem("Mute SFX", MuteSfx, true, 0, -1);
    config->addItem("Mute Music", MuteMusic, true, 0, -1);
    config->addItem("CPU KomaMode", CpuComaMode, true, 0, -1);
    config->addItem("Bloody Gore", BloodyGore, true, 0, -1);
    config->addItem("FullScreen", FullScreenItem, true, 0, -1);
    MenuItem* speed = menuBar->addMenu("Speed", SpeedMenu, false, 0);
    speed->addItem("Slooooow", Slow, true, kSpeedGroup, -1);
    speed->addItem("Normal", Normal, true, kSpeedGroup, -1);
    speed->addItem("On steroids", Steroids, true, kSpeedGroup, -1);

    menuBar->layout();
    menuBar->open = false;
    tickMenuFromSettings();
}

void Game::tickMenuFromSettings() {
    tickItem(BloodyGore, settings->bloodyGore != 0);
    tickItem(CpuComaMode, settings->cpuComaMode != 0);
    tickItem(MuteMusic, settings->muteMusic != 0);
    tickItem(MuteSfx, settings->muteSfx != 0);
    tickItem(FullScreenItem, settings->fullScreen != 0);
    // Only the three known periods tick a Speed entry; any other runs unticked.
    std::int32_t speedId = -1;
    if (animationPeriodMs == 10) speedId = Steroids;
    if (animationPeriodMs == 50) speedId = Normal;
    if (animationPeriodMs == 500) speedId = Slow;
    if (const MenuItem* item = menuBar->findItem(speedId)) menuBar->selectRadio(item);
}

// Gore and full screen are written into the record when they change; the rest here.
void Game::saveMenuOptions() {
    settings->cpuComaMode = isTicked(CpuComaMode) ? 1 : 0;
    settings->muteMusic = isTicked(MuteMusic) ? 1 : 0;
    settings->muteSfx = isTicked(MuteSfx) ? 1 : 0;
    settings->animationPeriodMs = animationPeriodMs;
}

// The click has already inverted the entry's tick or switched its radio group.
void Game::runMenuCommand(const MenuItem& item) {
    switch (item.id) {
    case Quit:
        running = false;
        break;
    case MuteSfx:
        sounds->muted = item.ticked;  // a tick means muted
        break;
    case MuteMusic:
        music->setMuted(item.ticked);
        break;
    case CpuComaMode:
        redFighter->comaMode = item.ticked;
        break;
    case Slow:
        animationPeriodMs = 500;
        break;
    case Normal:
        animationPeriodMs = 50;
        break;
    case Steroids:
        animationPeriodMs = 10;
        break;
    case BloodyGore:
        settings->bloodyGore = item.ticked ? 1 : 0;
        break;
    case FullScreenItem:
        setFullScreen(!fullScreen);
        break;
    default:
        break;
    }
}

void Game::tickItem(std::int32_t id, bool ticked) {
    if (!menuBar) return;
    if (MenuItem* item = menuBar->findItem(id)) item->ticked = ticked;
}

bool Game::isTicked(std::int32_t id) const {
    const MenuItem* item = menuBar->findItem(id);
    return item && item->ticked;
}
