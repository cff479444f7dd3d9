#ifndef RUV_GUI_IGUISPRITEBANK_H_INCLUDED
#define RUV_GUI_IGUISPRITEBANK_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/ruvArray.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{
class ITexture;
} // namespace video

namespace gui
{

//! One frame of a sprite: a texture number and a rectangle number of its bank.
struct SGUISpriteFrame
{
	u32 textureNumber;
	u32 rectNumber;
};

//! A sprite: its frames in playing order and the time each is shown.
struct SGUISprite
{
	SGUISprite() : frameTime(0) {}

	core::array<SGUISpriteFrame> Frames;
	//! milliseconds per frame; 0 shows the first frame only
	u32 frameTime;
};

//! Small images cut out of textures, with optional frame animation. Users fill
//! the rectangles and sprites through the two array references; indices are
//! checked only when drawing.
class IGUISpriteBank : public virtual IReferenceCounted
{
public:
	virtual core::array<core::rect<s32>>& getPositions() = 0;
	virtual core::array<SGUISprite>& getSprites() = 0;
	virtual u32 getTextureCount() const = 0;
	//! Null when index is not below the count.
	virtual video::ITexture* getTexture(u32 index) const = 0;
	//! Appends the texture (null makes an empty entry).
	virtual void addTexture(video::ITexture* texture) = 0;
	//! Stores the texture at index, padding the table with empty entries.
	virtual void setTexture(u32 index, video::ITexture* texture) = 0;
	//! Draws the frame of the sprite that the times select; with center the
	//! position is the frame's centre.
	virtual void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
		const video::SColor& color, u32 startTime = 0, u32 currentTime = 0, bool loop = true,
		bool center = false) = 0;
	virtual ~IGUISpriteBank() {}
};

} // namespace gui
} // namespace ruv

#endif
