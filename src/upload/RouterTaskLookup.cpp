/*
 * Builds a gateway on the context and fetches the router's task report once. Returns true at the
 * first row whose name equals the given one exactly; an unread report gives an empty result, not
 * false.
 */
#include "upload/RouterTaskLookup.h"

#include "router/StandardRouterGateway.h"
#include "tasks/TaskReportFetch.h"
#include "tasks/TaskTable.h"

namespace fv {

std::optional<bool> routerListsTask(const RouterContext& ctx, const QString& name) {
    StandardRouterGateway gateway(ctx);
    const TaskTable gate;
    const TaskReportFetch::Result fetched = TaskReportFetch(gateway, gate).execute();
    if (!fetched.read)
        return std::nullopt;
    const TaskReportTable& table = fetched.table;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.rows[size_t(i)].name == name)
            return true;
    return false;
}

}  // namespace fv
