#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"
#include "engine/xml/CAttributeImpl.h"
#include "engine/xml/CAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using namespace ruv;
using namespace ruv::io;

namespace
{
//! A texture with nothing behind it: only its name and its reference count matter here.
class NamedTexture : public video::ITexture
{
public:
	explicit NamedTexture(const c8* name) : ITexture(name), Size(1, 1) {}
	void* lock(bool) override { return nullptr; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
	video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
	u32 getPitch() const override { return 4; }
	void regenerateMipMapLevels() override {}

private:
	core::dimension2d<s32> Size;
};

//! The null driver with a fixed texture cache in place of loading from files.
class CacheDriver : public video::CNullDriver
{
public:
	CacheDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
	~CacheDriver() override
	{
		for (auto& t : Cache)
			t.second->drop();
	}
	video::ITexture* getTexture(const c8* filename) override
	{
		++Lookups;
		auto it = Cache.find(filename);
		return it == Cache.end() ? nullptr : it->second;
	}
	using CNullDriver::getTexture;
	void add(const c8* name) { Cache[name] = new NamedTexture(name); }

	std::map<std::string, video::ITexture*> Cache;
	int Lookups = 0;
};
} // namespace

TEST(TextureAttribute, HoldsOneReferenceToItsTextureAndDriver)
{
	CacheDriver* driver = new CacheDriver();
	driver->add("wall.png");
	driver->add("floor.png");
	video::ITexture* wall = driver->Cache["wall.png"];

	CTextureAttribute* a = new CTextureAttribute("t", wall, driver, false);
	EXPECT_EQ(2, wall->getReferenceCount());
	EXPECT_EQ(2, driver->getReferenceCount());
	EXPECT_EQ("wall.png", std::string(a->getString().c_str()));
	EXPECT_EQ(L"wall.png", std::wstring(a->getStringW().c_str()));
	EXPECT_TRUE(a->getBool());
	EXPECT_EQ(0, a->getInt());

	a->setTexture(wall); // the same texture again stays alive
	EXPECT_EQ(2, wall->getReferenceCount());
	a->setString("floor.png");
	EXPECT_EQ(driver->Cache["floor.png"], a->getTexture());
	EXPECT_EQ(1, wall->getReferenceCount());
	a->setString("missing.png");
	EXPECT_EQ(nullptr, a->getTexture());
	EXPECT_EQ(1, driver->Cache["floor.png"]->getReferenceCount());
	a->setTexture(wall);
	a->setString("");
	EXPECT_EQ(nullptr, a->getTexture());
	EXPECT_EQ(L"", std::wstring(a->getStringW().c_str()));

	char buffer[5] = "????";
	a->setTexture(wall);
	a->getString(buffer, sizeof(buffer));
	EXPECT_STREQ("wall", buffer); // cut to the buffer, terminated
	a->drop();
	EXPECT_EQ(1, wall->getReferenceCount());
	EXPECT_EQ(1, driver->getReferenceCount());

	CTextureAttribute* noDriver = new CTextureAttribute("t", wall, nullptr, false);
	noDriver->setString("floor.png"); // without a driver the text is ignored
	EXPECT_EQ(wall, noDriver->getTexture());
	noDriver->drop();
	driver->drop();
}

TEST(TextureAttribute, SetReadsTexturesByNameThroughItsDriver)
{
	CacheDriver* driver = new CacheDriver();
	driver->add("wall.png");
	CAttributes* set = new CAttributes(driver);
	EXPECT_EQ(2, driver->getReferenceCount());
	set->addTexture("Texture1", driver->Cache["wall.png"]);
	set->setAttribute("Texture1", "missing.png");
	EXPECT_EQ(nullptr, set->getAttributeAsTexture("Texture1"));
	set->setAttribute(0, "wall.png");
	EXPECT_EQ(driver->Cache["wall.png"], set->getAttributeAsTexture(0));
	EXPECT_EQ(std::string("wall.png"), set->getAttributeAsString("Texture1").c_str());
	set->drop();
	EXPECT_EQ(1, driver->getReferenceCount());
	driver->drop();
}
