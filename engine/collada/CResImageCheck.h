#ifndef RUV_COLLADA_CRESIMAGECHECK_H_INCLUDED
#define RUV_COLLADA_CRESIMAGECHECK_H_INCLUDED

#include "engine/collada/CResImage.h"

namespace ruv
{
namespace collada
{

//! Checks the records of a relocated image before anything reads them: every
//! library, array, record and text inside the image (texts terminated in it),
//! every index in range of what it indexes (or, in an image post-processed
//! before, naming an element of it), the node trees acyclic, unshared and at
//! most MAX_NODE_DEPTH deep.
class CResImageCheck
{
public:
	static const u32 MAX_NODE_DEPTH = 256;

	//! postProcessed: the index fields already hold element offsets.
	static bool check(const CResImage& image, bool postProcessed);

	//! The frames of an image sequence: the smallest of the counts of its first
	//! three sources, 0 without three.
	static u32 frameCount(const CResImage& image, const SAnimation& animation);
};

} // namespace collada
} // namespace ruv

#endif
