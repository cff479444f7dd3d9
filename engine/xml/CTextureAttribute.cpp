#include "engine/xml/CAttributeImpl.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace io
{

CTextureAttribute::CTextureAttribute(const char* name, video::ITexture* texture, video::IVideoDriver* driver, bool userFlag)
	: Texture(nullptr), VideoDriver(driver)
{
	Name = name;
	UserFlag = userFlag;
	if (VideoDriver)
		VideoDriver->grab();
	setTexture(texture);
}

CTextureAttribute::~CTextureAttribute()
{
	if (VideoDriver)
		VideoDriver->drop();
	if (Texture)
		Texture->drop();
}

video::ITexture* CTextureAttribute::getTexture() { return Texture; }
bool CTextureAttribute::getBool() { return Texture != nullptr; }

core::stringc CTextureAttribute::getString()
{
	return Texture ? Texture->getName() : core::stringc();
}

core::stringw CTextureAttribute::getStringW()
{
	return Texture ? core::stringw(Texture->getName()) : core::stringw();
}

void CTextureAttribute::getString(char* buffer, u32 bufferSize)
{
	if (!buffer || bufferSize == 0)
		return;
	u32 n = 0;
	if (Texture)
	{
		const core::stringc& name = Texture->getName();
		for (; n + 1 < bufferSize && n < name.size(); ++n)
			buffer[n] = name[n];
	}
	buffer[n] = 0;
}

void CTextureAttribute::setTexture(video::ITexture* texture)
{
	// grab first: handing over the texture already held must not free it
	if (texture)
		texture->grab();
	if (Texture)
		Texture->drop();
	Texture = texture;
}

void CTextureAttribute::setString(const char* text)
{
	if (!VideoDriver)
		return;
	if (!text || !*text)
		setTexture(nullptr);
	else
		setTexture(VideoDriver->getTexture(text));
}

E_ATTRIBUTE_VALUE_TYPE CTextureAttribute::getType() const { return EAT_TEXTURE; }
const wchar_t* CTextureAttribute::getTypeString() const { return L"texture"; }

} // namespace io
} // namespace ruv
