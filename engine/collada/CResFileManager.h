#ifndef RUV_COLLADA_CRESFILEMANAGER_H_INCLUDED
#define RUV_COLLADA_CRESFILEMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{

class VezirariDevice;

namespace collada
{

//! The process's cache of loaded asset files. The device makes it first and
//! releases it last but one.
class CResFileManager : public IReferenceCounted
{
public:
	//! Keeps the device (not counted) and becomes the process's cache.
	explicit CResFileManager(VezirariDevice* device);
	~CResFileManager() override;

	//! The process's cache; the destructor leaves it alone.
	static CResFileManager* s_Inst;

private:
	VezirariDevice* Device;
	bool AutoUnload;
};

} // namespace collada
} // namespace ruv

#endif
