# int32_t __cdecl voxgate_call_with_frame(FrameRegistration* frame,
#                                        int32_t (__cdecl* body)(void*), void* context)
#
# Runs body(context) with `frame` linked at the head of this thread's structured exception chain
# (fs:[0]) and unlinks it when body returns; returns body's result. `frame` lies in the caller's
# stack frame, so it sits above every record that body's callees link and below every record of
# the callers: the chain stays in stack order, as the platform's dispatcher requires. If body is
# left by an unwind instead, the unwinder unlinks `frame` itself after calling its handler.

        .text
        .globl  _voxgate_call_with_frame
        .def    _voxgate_call_with_frame; .scl 2; .type 32; .endef
        .p2align 4
_voxgate_call_with_frame:
        pushl   %ebx
        movl    8(%esp), %ebx           # frame; ebx is kept across body by every caller
        movl    %fs:0, %eax
        movl    %eax, (%ebx)            # frame->Next = the current head
        movl    %ebx, %fs:0             # the head is now frame
        pushl   16(%esp)                # context
        call    *16(%esp)               # body(context); its result stays in eax
        addl    $4, %esp
        movl    (%ebx), %ecx
        movl    %ecx, %fs:0             # unlink: the head is frame->Next again
        popl    %ebx
        ret
