#ifndef RUV_VIDEO_IGPU_PROGRAMMING_SERVICES_H_INCLUDED
#define RUV_VIDEO_IGPU_PROGRAMMING_SERVICES_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/video/EMaterialTypes.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{

enum E_VERTEX_SHADER_TYPE
{
	EVST_VS_1_1 = 0,
	EVST_VS_2_0,
	EVST_VS_2_a,
	EVST_VS_3_0
};

enum E_PIXEL_SHADER_TYPE
{
	EPST_PS_1_1 = 0,
	EPST_PS_1_2,
	EPST_PS_1_3,
	EPST_PS_1_4,
	EPST_PS_2_0,
	EPST_PS_2_a,
	EPST_PS_2_b,
	EPST_PS_3_0
};

class IShaderConstantSetCallBack;

//! Shader materials. No driver of this system creates one.
class IGPUProgrammingServices
{
public:
	virtual ~IGPUProgrammingServices() {}

	virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	                                       E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
	                                       const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
	virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                                const c8* vertexShaderEntryPointName,
	                                                E_VERTEX_SHADER_TYPE vsCompileTarget,
	                                                const c8* pixelShaderProgramFileName,
	                                                const c8* pixelShaderEntryPointName,
	                                                E_PIXEL_SHADER_TYPE psCompileTarget,
	                                                IShaderConstantSetCallBack* callback,
	                                                E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
	virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
	                                                const c8* vertexShaderEntryPointName,
	                                                E_VERTEX_SHADER_TYPE vsCompileTarget,
	                                                io::IReadFile* pixelShaderProgram,
	                                                const c8* pixelShaderEntryPointName,
	                                                E_PIXEL_SHADER_TYPE psCompileTarget,
	                                                IShaderConstantSetCallBack* callback,
	                                                E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
	virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	                              IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                              s32 userData) = 0;
	virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
	virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                       const c8* pixelShaderProgramFileName,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
};

} // namespace video
} // namespace ruv

#endif
