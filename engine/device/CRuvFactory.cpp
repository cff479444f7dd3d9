#include "engine/device/CRuvFactory.h"

#include "engine/core/ruvMemory.h"
#include "engine/gui/CGUIEnvironment.h"
#include "engine/io/CFileSystem.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CTextureManager.h"
#include "engine/widgets/GUIWidgets.h"

namespace ruv
{

CRuvFactory* CRuvFactory::s_instance = nullptr;

CRuvFactory::CRuvFactory() { s_instance = this; }

CRuvFactory::~CRuvFactory() {}

io::IFileSystem* CRuvFactory::createFileSystem() { return new (EMH_DEFAULT) io::CFileSystem(); }

scene::ISceneManager* CRuvFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
	gui::ICursorControl* cursor, gui::IGUIEnvironment* gui)
{
	return new (EMH_DEFAULT) scene::CSceneManager(driver, fs, cursor, nullptr, gui);
}

// The GUI environment comes with its own subsystem; until then the device runs without it.
gui::IGUIEnvironment* CRuvFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
	IOSOperator* op)
{
	gui::registerGUIWidgets();
	return new (EMH_DEFAULT) gui::CGUIEnvironment(fs, driver, op);
}

video::CTextureManager* CRuvFactory::createTextureManager(video::CNullDriver* driver)
{
	return new (EMH_DEFAULT) video::CTextureManager(driver);
}

CRuvFactory* CRuvFactory::getInstance()
{
	if (s_instance)
		return s_instance;
	// a function-local static: made once, guarded against a concurrent first use
	static CRuvFactory defaultFactory;
	// a factory constructed meanwhile stays in force
	if (!s_instance)
		s_instance = &defaultFactory;
	return s_instance;
}

} // namespace ruv
