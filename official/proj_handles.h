// Owning handles of PROJ objects and the raw context of a TProjContext, for the units of the
// official transformations only.
#pragma once

#include "official/proj_context.h"

#include <proj.h>

#include <memory>

namespace geodatum::proj {

struct TPjDeleter {
    void operator()(PJ* object) const noexcept { proj_destroy(object); }
};
struct TPjListDeleter {
    void operator()(PJ_OBJ_LIST* list) const noexcept { proj_list_destroy(list); }
};
struct TFactoryContextDeleter {
    void operator()(PJ_OPERATION_FACTORY_CONTEXT* factory) const noexcept {
        proj_operation_factory_context_destroy(factory);
    }
};

using TPj = std::unique_ptr<PJ, TPjDeleter>;
using TPjList = std::unique_ptr<PJ_OBJ_LIST, TPjListDeleter>;
using TFactoryContext = std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, TFactoryContextDeleter>;

inline PJ_CONTEXT* Native(const TProjContext& context) noexcept {
    return static_cast<PJ_CONTEXT*>(context.Native());
}

} // namespace geodatum::proj

namespace geodatum::proj {

// The coordinate reference system of an EPSG code from PROJ's database; an empty handle when the
// database has no CRS of that code.
TPj CreateCrs(const TProjContext& context, int epsgCode);

} // namespace geodatum::proj
