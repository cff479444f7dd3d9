#ifndef GAME_APP_GAMEENGINEFACTORY_H_INCLUDED
#define GAME_APP_GAMEENGINEFACTORY_H_INCLUDED

#include "engine/device/CRuvFactory.h"

//! The game's replacement of the engine factory: the engine reads every file
//! through the game's resource table. Made before the device.
class GameEngineFactory : public ruv::CRuvFactory
{
public:
	ruv::io::IFileSystem* createFileSystem() override;
};

#endif
