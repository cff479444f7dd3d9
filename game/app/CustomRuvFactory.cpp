#include "game/app/CustomRuvFactory.h"

#include "game/io/CustomFileSystem.h"

ruv::io::IFileSystem* CustomRuvFactory::createFileSystem() { return new CustomFileSystem(); }
