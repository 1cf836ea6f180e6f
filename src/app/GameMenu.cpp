// The game's menu: what it holds, what each entry does, and how the options travel
// between settings.dat, the ticks and the running objects.
#include "app/Game.h"
#include "menu/MenuIds.h"

using namespace menuid;

namespace {
constexpr std::int32_t kExitIcon = 0;
}  // namespace

void Game::buildMenu() {
    menuBar = std::make_unique<MenuBar>(backBuffer, crisp(), loader.get());
    menuBar->addIcon("gfx\\menuicons\\exit.bmp");

    MenuItem* file = menuBar->addMenu("File", FileMenu, false, 0);
    file->addItem("What RED Knows", Knowledge, false, 0, -1);
    file->addItem("Quit", Quit, false, 0, kExitIcon);
    MenuItem* config = menuBar->addMenu("Config", ConfigMenu, false, 0);
    config->addItem("Mute SFX", MuteSfx, true, 0, -1);
    config->addItem("Mute Music", MuteMusic, true, 0, -1);
    config->addItem("CPU KomaMode", CpuComaMode, true, 0, -1);
    config->addItem("Bloody Gore", BloodyGore, true, 0, -1);
    config->addItem("FullScreen", FullScreen, true, 0, -1);
    MenuItem* speed = menuBar->addMenu("Speed", SpeedMenu, false, 0);
    speed->addItem("Slooooow", Slow, true, kSpeedGroup, -1);
    speed->addItem("Normal", Normal, true, kSpeedGroup, -1);
    speed->addItem("On steroids", Steroids, true, kSpeedGroup, -1);
    MenuItem* help = menuBar->addMenu("Help", HelpMenu, false, 0);
    help->addItem("Controls", Controls, false, 0, -1);

    menuBar->layout();
    menuBar->open = false;
    tickMenuFromSettings();
}

void Game::tickMenuFromSettings() {
    tickItem(BloodyGore, settings_->bloodyGore != 0);
    tickItem(CpuComaMode, settings_->cpuComaMode != 0);
    tickItem(MuteMusic, settings_->muteMusic != 0);
    tickItem(MuteSfx, settings_->muteSfx != 0);
    tickItem(FullScreen, settings_->fullScreen != 0);
    // Only the three known periods tick a Speed entry; any other runs unticked.
    std::int32_t speedId = -1;
    if (periodMs == 10) speedId = Steroids;
    if (periodMs == 50) speedId = Normal;
    if (periodMs == 500) speedId = Slow;
    if (const MenuItem* item = menuBar->findItem(speedId)) menuBar->selectRadio(item);
}

// Gore and full screen are written into the record when they change; the rest here.
void Game::saveMenuOptions() {
    settings_->cpuComaMode = isTicked(CpuComaMode) ? 1 : 0;
    settings_->muteMusic = isTicked(MuteMusic) ? 1 : 0;
    settings_->muteSfx = isTicked(MuteSfx) ? 1 : 0;
    settings_->animationPeriodMs = periodMs;
}

// The click has already inverted the entry's tick or switched its radio group.
void Game::runMenuCommand(const MenuItem& item) {
    switch (item.id) {
    case Quit:
        quit();
        break;
    case MuteSfx:
        sounds_->muted = item.ticked;  // a tick means muted
        break;
    case MuteMusic:
        music_->setMuted(item.ticked);
        break;
    case CpuComaMode:
        match_->cpuOpponent().setComaMode(item.ticked);
        break;
    case Slow:
        periodMs = 500;
        break;
    case Normal:
        periodMs = 50;
        break;
    case Steroids:
        periodMs = 10;
        break;
    case BloodyGore:
        settings_->bloodyGore = item.ticked ? 1 : 0;
        break;
    case FullScreen:
        setFullScreen(!fullScreenOn);
        break;
    case Controls:
        showControls(true);
        break;
    case Knowledge:
        showKnowledge();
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
