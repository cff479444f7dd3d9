#include "game/app/CustomRuvFactory.h"

#include "game/io/CustomFileSystem.h"
#include "game/world/CustomSceneManager.h"

ruv::io::IFileSystem* CustomRuvFactory::createFileSystem() { return new CustomFileSystem(); }

ruv::scene::ISceneManager* CustomRuvFactory::createSceneManager(ruv::video::IVideoDriver* driver,
	ruv::io::IFileSystem* fs, ruv::gui::ICursorControl* cursor, ruv::gui::IGUIEnvironment* gui)
{
	return new CustomSceneManager(driver, fs, cursor, nullptr, gui);
}
