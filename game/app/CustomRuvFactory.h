#ifndef GAME_APP_CUSTOMRUVFACTORY_H_INCLUDED
#define GAME_APP_CUSTOMRUVFACTORY_H_INCLUDED

#include "engine/device/CRuvFactory.h"

//! The game's replacement of the engine factory: the engine reads every file
//! through the game's resource table and draws through the game's scene manager.
//! Made before the device.
class CustomRuvFactory : public ruv::CRuvFactory
{
public:
	ruv::io::IFileSystem* createFileSystem() override;
	ruv::scene::ISceneManager* createSceneManager(ruv::video::IVideoDriver* driver, ruv::io::IFileSystem* fs,
		ruv::gui::ICursorControl* cursor, ruv::gui::IGUIEnvironment* gui) override;
};

#endif
