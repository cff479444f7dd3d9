#ifndef RUV_VIDEO_IMATERIAL_RENDERER_SERVICES_H_INCLUDED
#define RUV_VIDEO_IMATERIAL_RENDERER_SERVICES_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

class IVideoDriver;
class SMaterial;

//! What a material renderer may ask of the driver.
class IMaterialRendererServices
{
public:
	virtual ~IMaterialRendererServices() {}
	virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
	                                  bool resetAllRenderstates) = 0;
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count) = 0;
	virtual void setVertexShaderConstant(const f32* data, int startRegister, int constantAmount) = 0;
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count) = 0;
	virtual void setPixelShaderConstant(const f32* data, int startRegister, int constantAmount) = 0;
	virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace ruv

#endif
