#include "game/app/GameEngineFactory.h"

#include "game/io/CustomFileSystem.h"

ruv::io::IFileSystem* GameEngineFactory::createFileSystem() { return new CustomFileSystem(); }
