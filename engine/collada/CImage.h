#ifndef RUV_COLLADA_CIMAGE_H_INCLUDED
#define RUV_COLLADA_CIMAGE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace collada
{

//! The shared image object of an image record: its current texture (the first
//! frame of a sequence until an image-list track moves it on).
class CImage : public IReferenceCounted, public IObject
{
public:
	CImage(const CColladaDatabase& db, SImage* image, video::ITexture* texture)
		: IObject(db), CurrentTexture(texture), Image(image)
	{
		if (const c8* id = db.image().text(image ? image->ID : 0))
			UID = id;
	}

	//! Not owned.
	video::ITexture* CurrentTexture;
	SImage* Image;
};

} // namespace collada
} // namespace ruv

#endif
