#ifndef GAME_APP_CUSTOMRUVFACTORY_H_INCLUDED
#define GAME_APP_CUSTOMRUVFACTORY_H_INCLUDED

#include "engine/device/CRuvFactory.h"

//! The game's replacement of the engine factory: the engine reads every file
//! through the game's resource table. Made before the device.
class CustomRuvFactory : public ruv::CRuvFactory
{
public:
	ruv::io::IFileSystem* createFileSystem() override;
};

#endif
