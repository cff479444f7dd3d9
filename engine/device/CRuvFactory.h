#ifndef RUV_DEVICE_CRUVFACTORY_H_INCLUDED
#define RUV_DEVICE_CRUVFACTORY_H_INCLUDED

namespace ruv
{

class IOSOperator;

namespace io
{
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
class CNullDriver;
class CTextureManager;
} // namespace video
namespace gui
{
class IGUIEnvironment;
class ICursorControl;
} // namespace gui
namespace scene
{
class ISceneManager;
} // namespace scene

//! Makes the device's file system, GUI environment and scene manager and the
//! driver's texture manager. A program replaces it by constructing a derived
//! factory before the device is made; the last one constructed is in force.
//! Every create operation returns a new object holding one reference for the
//! caller, or null where that service is not available.
class CRuvFactory
{
public:
	//! Registers this factory as the one in force.
	CRuvFactory();
	//! Leaves the registration alone.
	virtual ~CRuvFactory();

	virtual io::IFileSystem* createFileSystem();
	virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
		gui::ICursorControl* cursor, gui::IGUIEnvironment* gui);
	virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
		IOSOperator* op);
	virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);

	//! The factory in force; the default one is made on first need. Never null.
	static CRuvFactory* getInstance();

	static CRuvFactory* s_instance;
};

} // namespace ruv

#endif
