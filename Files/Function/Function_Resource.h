// The last rows of the resource group: asset_get_index and asset_get_type.
#pragma once

void Asset_RegisterFunctions();
