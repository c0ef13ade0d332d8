<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>geodatum::TFilePanel</name>
    <message numerus="yes">
        <source>%Ln line(s) left out:</source>
        <translation>
            <numerusform>%Ln line left out:</numerusform>
            <numerusform>%Ln lines left out:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln feature(s) left out:</source>
        <translation>
            <numerusform>%Ln feature left out:</numerusform>
            <numerusform>%Ln features left out:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>geodatum::TMessageWords</name>
    <message numerus="yes">
        <source>%Ln point(s) by %1 (%2), accuracy %3</source>
        <translation>
            <numerusform>%Ln point by %1 (%2), accuracy %3</numerusform>
            <numerusform>%Ln points by %1 (%2), accuracy %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</numerusform>
            <numerusform>%Ln of them north-west of the line through %1° W, %2° S: outside the area the operation describes, accuracy not stated there</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln of them %1: outside the area the operation describes, accuracy not stated there</source>
        <translation>
            <numerusform>%Ln of them %1: outside the area the operation describes, accuracy not stated there</numerusform>
            <numerusform>%Ln of them %1: outside the area the operation describes, accuracy not stated there</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln point(s) by the legacy table&apos;s %1 (abridged Molodensky)</source>
        <translation>
            <numerusform>%Ln point by the legacy table&apos;s %1 (abridged Molodensky)</numerusform>
            <numerusform>%Ln points by the legacy table&apos;s %1 (abridged Molodensky)</numerusform>
        </translation>
    </message>
</context>
</TS>
