<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CheckStatus</name>
    <message numerus="yes">
        <source>%1 headlines</source>
        <translation>
            <numerusform>%1 headline</numerusform>
            <numerusform>%1 headlines</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HeadlineNotice</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TrayToolTip</name>
    <message numerus="yes">
        <source>%n new headlines</source>
        <translation>
            <numerusform>%n new headline</numerusform>
            <numerusform>%n new headlines</numerusform>
        </translation>
    </message>
</context>
</TS>
