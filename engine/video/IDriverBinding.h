#ifndef RUV_VIDEO_IDRIVER_BINDING_H_INCLUDED
#define RUV_VIDEO_IDRIVER_BINDING_H_INCLUDED

#include "engine/video/EDriverTypes.h"

namespace ruv
{
namespace video
{

//! Driver-private data attached to a mesh buffer; the buffer owns it and deletes it with itself.
class IDriverBinding
{
public:
	virtual ~IDriverBinding() {}
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	//! Notice that the mesh buffer is going away.
	virtual void onDelete() {}
};

} // namespace video
} // namespace ruv

#endif
