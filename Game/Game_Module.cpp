// The compiled game module: its code table, variable and function slots and descriptor.
